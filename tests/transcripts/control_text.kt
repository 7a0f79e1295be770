# Statements that move through the text without frames: runs of comment
# lines, data skipped when executed, and eval( of a string.

=== comment lines are skipped; a run of them in one step
%args --quiet
10 rem one
20 ' two
30 rem three
40 print "after"
50 print 1:rem the rest of the line
60 ' to the end
70 print 2
80 rem the program may end in a comment
run
---
after
 1 
 2 

=== tracing shows that a run of comment lines is passed over in one jump
%args --quiet
10 rem a
20 rem b
30 rem c
40 print "x"
tron
run
run
---
$   10  $   40  x
$   10  $   40  x

=== a label before a comment keeps the line in the run
%args --quiet
10 rem a
20 *here rem b
30 print "y"
tron
run
---
$   10  $   30  y

=== data is passed over when executed
%args --quiet
10 data 1,2,"three":print "not reached"
20 print "next line"
30 data 4
run
---
next line

=== eval( executes the items of a string and resumes after it
%args --quiet
10 eval("print 6*7"):print "back"
20 eval("a=5:print a+1")
30 for i=1 to 3:eval("print i;"):next:print
40 eval("for k=1 to 3:print k;:next"):print
50 s="print 3":eval("eval(s)")
60 eval("print 1:rem a comment runs to the end of the text"):print 2
70 eval(""):eval(" "):print "empty texts do nothing"
80 eval("if 0 then print 8"):print 9
run
---
 42 
back
 6 
 1  2  3 
 1  2  3 
 3 
 1 
 2 
empty texts do nothing
 9 

=== eval( needs a string, and errors in its text are reported
%args --quiet
10 eval(5)
run
10 eval("print 1:foo bar")
run
---
Illegal parameter in 10 
 1 
Syntax error 
