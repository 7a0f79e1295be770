# Loading programs written as text: line ends, end-of-file bytes, numbers
# alone, and the lines that make a text program illegal.

=== CR LF, LF alone, a final 0x1A, no last line end and trailing blank lines all load fully
%file-crlf crlf.km
10 PRINT "a"
20 ? 2
%end
%file lf.km
10 PRINT "a"
20 ? 2
%end
%file-hex eof.km 31 30 20 3f 20 31 0d 0a 32 30 20 3f 20 32 0d 0a 1a
%file-hex open.km 31 30 20 3f 20 31 0d 0a 32 30 20 3f 20 32
%file-hex blanks.km 31 30 20 3f 20 31 0d 0a 32 30 20 3f 20 32 0d 0a 0d 0a 0a 0d 0a
load "crlf"
list
load "lf"
list
load "eof"
list
load "open"
list
load "blanks"
list
---
load "crlf"
OK 
list
   10   print "a"
   20   print 2
OK 
load "lf"
OK 
list
   10   print "a"
   20   print 2
OK 
load "eof"
OK 
list
   10   print 1
   20   print 2
OK 
load "open"
OK 
list
   10   print 1
   20   print 2
OK 
load "blanks"
OK 
list
   10   print 1
   20   print 2
OK 

=== a tab before the first item counts three blanks of indent, a blank one
%file-hex tabs.km 31 30 09 09 70 72 69 6e 74 0d 0a 32 30 20 09 78 3d 31 0d 0a
load "tabs"
list
---
load "tabs"
OK 
list
   10      print
   20    X=1
OK 

=== a line number alone is skipped, but its number still counts
%file-crlf alone.km
10 print 1
40
50 print 5
%end
%file-crlf after.km
10 print 1
40
30 print 3
%end
load "alone"
list
load "after"
list
---
load "alone"
OK 
list
   10   print 1
   50   print 5
OK 
load "after"
Illegal program 
list
   10   print 1
OK 

=== falling line numbers: the lines before stay, then Illegal program
%file-crlf fall.km
10 print 1
30 print 3
20 print 2
40 print 4
%end
load "fall"
list
run
---
load "fall"
Illegal program 
list
   10   print 1
   30   print 3
OK 
run
 1 
 3 
OK 

=== a line without a number, or an empty line, inside the text is illegal
%file-crlf direct.km
10 print 1
print 2
20 print 3
%end
%file-crlf empty.km
10 print 1

20 print 3
%end
load "direct"
list
load "empty"
list
---
load "direct"
Illegal program 
list
   10   print 1
OK 
load "empty"
Illegal program 
list
   10   print 1
OK 

=== an end-of-file byte inside the data ends it
%file-hex mid.km 31 30 20 3f 20 31 0d 0a 1a 32 30 20 3f 20 32 0d 0a
load "mid"
list
---
load "mid"
OK 
list
   10   print 1
OK 

=== the byte after a lone CR is taken as its LF
%# "20 ? 2" loses its first digit and reads as line 0
%file-hex cr.km 31 30 20 3f 20 31 0d 32 30 20 3f 20 32 0d 0a
load "cr"
list
---
load "cr"
Illegal Line number 
list
   10   print 1
OK 

=== a line too long for a record is left out; the lines before and after it stay
%file long.km
10 print 1
20 print "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
30 print 3
%end
load "long"
list
---
load "long"
Line too long 
list
   10   print 1
   30   print 3
OK 

=== an empty file, or one of line ends only, is an empty program
%file-hex nothing.km
%file-hex ends.km 0d 0a 0d 0a 1a
10 print "old"
load "nothing"
list
10 print "old"
load "ends"
list
---
10 print "old"
load "nothing"
OK 
list
OK 
10 print "old"
load "ends"
OK 
list
OK 
