# append: lines after the last line of the program, renumbered from L+1000
# in steps of 10 when they would not follow it, references carried along.

=== lines numbered above the last line keep their numbers
%file-crlf more.km
100 print "more"
110 goto 100
%end
10 print "first"
append "more"
list
---
10 print "first"
append "more"
OK 
list
   10   print "first"
  100   print "more"
  110   goto 100
OK 

=== lines that would not follow become L+1000, L+1010, ... with their references
%file-crlf sub.km
10 goto 30
20 gosub 10:restore 20
30 if a then 20 else 10
40 restore #1
%end
5 print "main"
50 print "end"
append "sub"
list
---
5 print "main"
50 print "end"
append "sub"
OK 
list
    5   print "main"
   50   print "end"
 1050   goto 1070
 1060   gosub 1050:restore 1060
 1070   if A then 1060 else 1050
 1080   restore #1
OK 

=== appending to an empty program keeps the numbers; appending twice renumbers the second
%file-crlf p.km
10 print 1
20 goto 10
%end
append "p"
append "p"
list
---
append "p"
OK 
append "p"
OK 
list
   10   print 1
   20   goto 10
 1020   print 1
 1030   goto 1020
OK 

=== a reference to a line outside the appended lines cannot be carried: nothing is appended
%file-crlf out.km
10 print 1
20 goto 5
%end
5 print "main"
30 print "end"
append "out"
list
---
5 print "main"
30 print "end"
append "out"
Cannot do 
list
    5   print "main"
   30   print "end"
OK 

=== the new numbers must stay within 65535
%file-crlf two.km
10 print 1
20 print 2
%end
64525 print "last"
append "two"
list
new
64526 print "last"
append "two"
list
---
64525 print "last"
append "two"
OK 
list
64525   print "last"
65525   print 1
65535   print 2
OK 
new
OK 
64526 print "last"
append "two"
Cannot do 
list
64526   print "last"
OK 

=== a missing file or an illegal text leaves the program as it was
%file-crlf bad.km
100 print 1
90 print 2
%end
10 print "kept"
append "missing"
append "bad"
list
---
10 print "kept"
append "missing"
No file 
append "bad"
Illegal program 
list
   10   print "kept"
OK 

=== append clears the variables and keeps the lines typed before
%file-crlf p.km
100 print a
%end
10 a=7
a=5
append "p"
print a
run
---
10 a=7
a=5
OK 
append "p"
OK 
print a
 0 
OK 
run
 7 
OK 
