# Extended statements: the error trap of on error goto, school mode, and
# the keywords that only stand inside other statements.

=== with on error goto, a run-time error continues at the trap without a message
%args --quiet
10 on error goto 1000
20 print "a":x=1/0:print "not here"
1000 print "trapped"
run
print 1/0
---
a
trapped
Division by zero 

=== the trap survives each error, and an error empties the loop stacks
%args --quiet
10 on error goto 100
20 n=n+1:x=1/0
100 print "trap";n:if n<3 then goto 20
110 on error goto 120:for i=1 to 3:print i:x=1/0
120 print "trap in the loop":on error goto 200:next
200 print "no for"
run
---
trap 1 
trap 2 
trap 3 
 1 
trap in the loop
no for

=== a trap on a label continues after its definition; on a line, after the line's label
%args --quiet
10 on error goto *h
20 y=1/0
100 *h:print "label trap":on error goto 200
110 z=1/0
200 *g:print "line trap"
run
---
label trap
line trap

=== the target must exist; on needs error goto after it
%args --quiet
10 on error goto 100
run
10 on error goto *nowhere
run
10 on error print
run
10 on goto 10
run
10 on error goto x
run
---
Undefined line number/label in 10 
Undefined line number/label in 10 
Syntax error in 10 
Syntax error in 10 
Syntax error in 10 

=== run clears a trap set before it
%args --quiet
10 x=1/0
100 print "trapped"
on error goto 100
run
---
Division by zero in 10 

=== error and create alone are Syntax error, and so is def in a direct line
%args --quiet
error
create
def
10 def fn *f(x)=x+1:print "after def"
run
---
Syntax error 
Syntax error 
Syntax error 
after def

=== a byte after the extended prefix beyond its table is Syntax error
%args --quiet
10 nop:nop
defseg=0x2000:poke 0xe0d,0xb2:poke 0xe0e,0x97
run
---
Syntax error in 10 

=== school mode shows ten fraction digits and mod; school 0 restores the defaults
%args --quiet
school
print 1/3, 2/3
print point
10 x=7 mod 3
list
school 0
print 1/3
print point
school 5
print point
school 0:print 2/3
---
 0.3333333333    0.6666666666 
Fractionals for display 10

   10   X=7 mod 3
 0.3333333333333333333 
Words for fractionals 4 (Decimals for display 19)

Fractionals for display 10

 0.6666666666666666666 

=== school mode on and off changes POINT: the data files are closed, as by point
%# a value file keeps the POINT of its header; reals of another POINT written
%# into it would read back as other numbers (2.5 as 163840)
%args --quiet
open "v" for output as #1
print #1, 1.5
open "d" as file1(3)
file1(0)=0.25
school
print #1, 2.5
print file1(0)
school 0
open "v" for append as #1
print #1, 3.5
school 0
print #1, 4.5
close
open "v" for input as #1
input #1, a, b, c
print a; b; c; eof(1)
open "d" as file1
print file1(0)
---
Not yet opened 
Not yet opened 
 1.5  3.5  4.5  1 
 0.25 

=== leaving school mode lays out the long variables anew when W changes
%args --quiet
word -100
a=5:dim b(2)
school
print a
school 0
print word
print a;b(1)
a=2^8000:print a=2^8000
---
 5 
Words for long variables 540 (Words for internal calculation 540)

 0 
Undefined array/variable 
 1 
