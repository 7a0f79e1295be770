# goto and gosub targets: line numbers and labels, bound on first use and
# reused afterwards; labels found whatever the case of their letters.

=== goto to a line and to a label; the label is looked up without regard to case
%args --quiet
10 print "a";
20 goto 50
30 print "never"
50 goto *DONE
60 print "never"
70 *done: print "b"
run
---
ab

=== a goto taken again and again uses its binding; reading past the data ends the loop
%args --quiet
10 read x: print x;: goto 10
20 data 1, 2
30 data 3
run
run
---
 1  2  3 
No data in 10 
 1  2  3 
No data in 10 

=== gosub to a line number continues after the target when the routine returns
%args --quiet
10 gosub 100: print "back"
20 gosub 100
30 end
100 print "sub ";: return
run
---
sub back
sub 

=== a goto typed as a direct line runs the program from there
%args --quiet
10 print 1
20 print 2
goto 20
---
 2 

=== missing targets and missing references
%args --quiet
10 goto 15
run
10 goto *nowhere
run
10 gosub 999
run
10 goto
run
---
Undefined line number/label in 10 
Undefined line number/label in 10 
Undefined line number/label in 10 
Syntax error in 10 

=== two labels that differ only in the case of their letters cannot both be defined
%args --quiet
10 *Top: print 1
20 *TOP: print 2
run
print 3
20
run
---
Label duplicate defined 
Label duplicate defined 
 1 

=== a label line is entered after its label, whether reached by goto or by running into it
%args --quiet
10 goto 30
20 print "never"
30 *here: print "here"
40 *there: print "there"
run
---
here
there
