# Options for scripts: --exit-on-error.

=== --exit-on-error leaves at the first error message, with status 1
%args --exit-on-error
print 1
print 1/0
print 2
---
print 1
 1 
OK 
print 1/0
Division by zero 
%exit 1

=== an error in a running program ends the run the same way
%args --exit-on-error --quiet
10 print "before"
20 print 1/0
30 print "after"
run
print "never"
---
before
Division by zero in 20 
%exit 1

=== a break is no error
%args --exit-on-error --quiet
10 stop
run
print "goes on"
---
Break in 10
goes on

=== a picture asked for at the exit that cannot be written makes the status 1
%args --quiet --png=no-such-directory/screen.png
print 1
---
 1 
%exit 1
