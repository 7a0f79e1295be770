# The word and point statements: their forms, report lines and errors, and
# what they do to stored variables.

=== point with the current P does nothing; another P reports itself
point 4
point 5
point -10
point 10
---
point 4
OK 
point 5
Words for fractionals 5 (Decimals for display 24)
OK 
point -10
OK 
point 10
OK 

=== point * and word * take the largest settings, -* silently
point *
point -*
word -100
word *
---
point *
Words for fractionals 539 (Decimals for display 2596)
OK 
point -*
OK 
word -100
OK 
word *
Words for long variables 540 (Words for internal calculation 540)
OK 

=== arguments out of range, reals and missing arguments
word 1
word 541
point 1
point 540
point 2.5
word 0
point
word
---
word 1
Illegal parameter 
word 541
Illegal parameter 
point 1
Illegal parameter 
point 540
Illegal parameter 
point 2.5
Illegal parameter 
word 0
Illegal parameter 
point
Illegal parameter 
word
Illegal parameter 

=== word limits long variables and clears them; arrays must be dimensioned again
a = 5
dim b(3)
word 10
print a
a = 2^200
a = 2^159
print b(1)
---
a = 5
OK 
dim b(3)
OK 
word 10
Words for long variables 10 (Words for internal calculation 540)
OK 
print a
 0 
OK 
a = 2^200
Overflow 
a = 2^159
OK 
print b(1)
Undefined array/variable 

=== word -N is silent; exactly W words fit, W + 1 do not
word -100
a = 2^1599
a = 2^1600
---
word -100
OK 
a = 2^1599
OK 
a = 2^1600
Overflow 

=== short variables keep their values through word
x% = 7
word 200
print x%
---
x% = 7
OK 
word 200
Words for long variables 200 (Words for internal calculation 540)
OK 
print x%
 7 
OK 

=== point in direct mode clears the long variables
x = 3
point 6
print x
---
x = 3
OK 
point 6
Words for fractionals 6 (Decimals for display 28)
OK 
print x
 0 
OK 

=== point inside a program refuses while a variable holds a real
10 x = 1.5
20 point 8
30 print "not reached"
run
---
10 x = 1.5
20 point 8
30 print "not reached"
run
Fractional number exists in 20 

=== a real in a long array element counts too
10 dim a(5)
20 a(3) = 0.25
30 point 8
run
---
10 dim a(5)
20 a(3) = 0.25
30 point 8
run
Fractional number exists in 30 

=== without reals the program changes P and keeps its variables
10 x = 3
20 y = 1//3
30 point 8
40 print x; y = 1//3; 1/3*3 < 1
run
---
10 x = 3
20 y = 1//3
30 point 8
40 print x; y = 1//3; 1/3*3 < 1
run
Words for fractionals 8 (Decimals for display 38)
 3  1  1 
OK 

=== word is refused while a for loop over a long control variable is open
10 a=0: word -2
20 for i=1 to 3
30 if i=1 then word -540: a=2^200
40 next
50 print a=2^200; i
run
print a; i
new
10 for i%=1 to 3
20 if i%=2 then word -540: a=2^200
30 next
40 print a=2^200; i%
run
---
10 a=0: word -2
20 for i=1 to 3
30 if i=1 then word -540: a=2^200
40 next
50 print a=2^200; i
run
Cannot do in 30 
print a; i
 0  1 
OK 
new
OK 
10 for i%=1 to 3
20 if i%=2 then word -540: a=2^200
30 next
40 print a=2^200; i%
run
 1  4 
OK 
