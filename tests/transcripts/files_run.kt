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

=== run "name" inside a user function called from an expression starts that program
%file-crlf p.km
10 print "in p"
%end
new
10 print 1+2*(3+.f(1))
20 print "not reached"
30 *f(x): run "p"
run
new
10 a=.f(1)
20 print "not reached"
30 *f(x): run "p"
run
new
10 if .f(1) then print "then"
20 print "not reached"
30 *f(x): run "p"
run
new
10 for i=1 to .f(1): next
20 print "not reached"
30 *f(x): run "p"
run
new
10 read a: data .f(1)
20 print "not reached"
30 *f(x): run "p"
run
new
10 input a
20 print "not reached"
30 *f(x): run "p"
run
.f(1)
new
10 print .f(1)
20 print "not reached"
30 *f(x): run "p"
tron
run
---
new
OK 
10 print 1+2*(3+.f(1))
20 print "not reached"
30 *f(x): run "p"
run
in p
OK 
new
OK 
10 a=.f(1)
20 print "not reached"
30 *f(x): run "p"
run
in p
OK 
new
OK 
10 if .f(1) then print "then"
20 print "not reached"
30 *f(x): run "p"
run
in p
OK 
new
OK 
10 for i=1 to .f(1): next
20 print "not reached"
30 *f(x): run "p"
run
in p
OK 
new
OK 
10 read a: data .f(1)
20 print "not reached"
30 *f(x): run "p"
run
in p
OK 
new
OK 
10 input a
20 print "not reached"
30 *f(x): run "p"
run
? .f(1)
in p
OK 
new
OK 
10 print .f(1)
20 print "not reached"
30 *f(x): run "p"
tron
OK 
run
$   10  in p
OK 
