# run with a file name: load, then start the program; from a direct line or
# from a running program.

=== run "name" loads the program, clears the variables and starts it
%file-crlf hello.km
10 print "hello";a
%end
a=5
run "hello"
list
---
a=5
OK 
run "hello"
hello 0 
OK 
list
   10   print "hello";A
OK 

=== a running program may run another one
%file-crlf second.km
10 print "second"
%end
10 print "first"
20 run "second"
30 print "not reached"
run
---
10 print "first"
20 run "second"
30 print "not reached"
run
first
second
OK 

=== run of a missing file keeps the program
10 print "kept"
run "missing"
run
---
10 print "kept"
run "missing"
No file 
run
kept
OK 

=== run of an empty file ends with the prompt
%file-hex empty.km
run "empty"
---
run "empty"
OK 

=== run of an illegal text keeps the lines before the fault and does not start
%file-crlf fall.km
10 print 1
30 print 3
20 print 2
%end
run "fall"
list
---
run "fall"
Illegal program 
list
   10   print 1
   30   print 3
OK 

=== run takes the name rules of program files
run "x.txt"
run 5
---
run "x.txt"
Syntax error 
run 5
Illegal parameter 
