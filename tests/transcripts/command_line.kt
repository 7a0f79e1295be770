# The command line: options, and a tail that is not a program name runs as a
# direct line.

=== a tail without a .km name runs as a direct line after the start-up lines
%args print 2^100
%raw
---
KALMIR86(CGA) for IBM-PC version 8.8f

kalmir 0.1.0 for Linux, free software under the MIT licence
Words for long variables 540 (Words for internal calculation 540)
 1267650600228229401496703205376 
OK 

=== without a tail the free text area is shown before the first prompt
%raw
---
KALMIR86(CGA) for IBM-PC version 8.8f

kalmir 0.1.0 for Linux, free software under the MIT licence
Words for long variables 540 (Words for internal calculation 540)
Free text area  = 39655 bytes
OK 

=== quiet leaves out the banner, the prompts and the echo of typed lines
%args --quiet
%raw
print 6*7
10 print "x";
20 print "y"
run
---
 42 
xy

=== --version names the interpreter
%args --version
%raw
---
kalmir 0.1.0

=== an unknown option is refused
%args --no-such-option
%raw
---
%exit 2

=== quiet mode still starts each typed line on a fresh row
%args --quiet
print 1;
print 7
---
 1 
 7 

=== also after output that filled its row to the right edge, which the row below continues
%args --quiet
print spc(75);"abcde";
print 7
---
                                                                           abcde
 7 
