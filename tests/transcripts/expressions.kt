# The expression evaluator: precedence from the token bytes, unary minus and
# plus, comparisons, logical operators, and the limits of its stacks.

=== precedence: multiplicative above additive, power reduces only power
print 1+2*3; 2^3^2; 10-4-3; 100\7\2
---
print 1+2*3; 2^3^2; 10-4-3; 100\7\2
 7  64  3  7 
OK 

=== unary minus sits between the additive and multiplicative levels
print -2^2; (-2)^2; -7\2; (-7)\2; -7@2; (-7)@2; -3+5
---
print -2^2; (-2)^2; -7\2; (-7)\2; -7@2; (-7)@2; -3+5
-4  4 -3 -4 -1  1  2 
OK 

=== mod is the remainder operator, spelled two ways
print 17 mod 5; 17@5; -17 mod 5
---
print 17 mod 5; 17@5; -17 mod 5
 2  2 -2 
OK 

=== comparisons reduce each other from the left
print 1<2<3; 3>2>1; 2+3=5; 5=2+3; 1<>1; 1><2; 2>=2; 3=>4; 2<=1; 1=<1
---
print 1<2<3; 3>2>1; 2+3=5; 5=2+3; 1<>1; 1><2; 2>=2; 3=>4; 2<=1; 1=<1
 1  0  1  1  0  1  1  0  0  1 
OK 

=== a misplaced unary minus is a syntax error; unary plus is skipped anywhere
print 2*+3
print 2*-3
print --3
print 2*(-3)
---
print 2*+3
 6 
OK 
print 2*-3
Syntax error 
print --3
Syntax error 
print 2*(-3)
-6 
OK 

=== or and and on any values; and binds tighter than or
print 1 or 0; 0 or 0; 1 and 0; "" and 1; 1 or 0 and 0; 0 and 1 or 1
---
print 1 or 0; 0 or 0; 1 and 0; "" and 1; 1 or 0 and 0; 0 and 1 or 1
 1  0  0  1  1  1 
OK 

=== unary minus is allowed after a comparison and after and, or
print 1=-1; -1=-1; 0 or -1
---
print 1=-1; -1=-1; 0 or -1
 0  1  1 
OK 

=== strings compare byte by byte, the shorter one less on a common prefix
print "abc"<"abd"; "ab"<"abc"; "b">"abc"; "abc"="abc"; "abc"<>"ab"
---
print "abc"<"abd"; "ab"<"abc"; "b">"abc"; "abc"="abc"; "abc"<>"ab"
 1  1  1  1  1 
OK 

=== a string against a number: ordering is illegal, equality with zero is false
print "a"<1
print "a"=0; 0<>""
---
print "a"<1
Illegal parameter 
print "a"=0; 0<>""
 0  1 
OK 

=== strings concatenate with +; minus is not defined for them
print "ab"+"cd"
print "ab"-"cd"
---
print "ab"+"cd"
abcd
OK 
print "ab"-"cd"
Illegal parameter 

=== a parenthesised expression must be closed before the statement ends
print (1+2
print (1+2):print 3
print ((((2))))
---
print (1+2
Syntax error 
print (1+2):print 3
 3 
 3 
OK 
print ((((2))))
 2 
OK 

=== in operand position a raw byte is an illegal parameter, a token a syntax error
print 1+)
print 1+,
---
print 1+)
Illegal parameter 
print 1+,
Syntax error 

=== the operator stack and the calculation stack have their limits
print ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
print 1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
print 1+(1+(1+(1+(1+1))))
---
print ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
Calculation stack full 
print 1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1+(1))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
Calculation stack full 
print 1+(1+(1+(1+(1+1))))
 6 
OK 

=== a fraction item not led by the digit 1 (only a file can hold one) still ends
%file-hex FR.KM 0c 00 0a 00 03 99 f0 2e f1 02 00 0d 00 00
load "fr"
run
---
load "fr"
OK 
run
 0.2 
OK 

=== statements done in line take values across 2^63 and 2^127 to the wider tiers
%args --quiet
10 x=3037000499:c%=0:s=0:t=0:u=0
20 for i=0 to 2
30   y=x+i:s=y*y:t=-s+y:u=s@1000003+s\x
40   if s>9223372036854775807 then c%=c%+1
50   print s;t;u;c%
60 next
70 a=2^62:b=a+a:d=b-1:e=-b+1:f=b*b-1:g=f+1:h=g+g
80 print a;b;d;e;f;g;h;h-1;(h-1)@(b+1);-h\3
run
---
 9223372030926249001 -9223372027889248502  3037166821  0 
 9223372037000250000 -9223372033963249500  3037149600  1 
 9223372043074251001 -9223372040037250500  3037132381  2 
 4611686018427387904  9223372036854775808  9223372036854775807 -9223372036854775807  85070591730234615865843651857942052863  85070591730234615865843651857942052864  170141183460469231731687303715884105728  170141183460469231731687303715884105727  1 -56713727820156410577229101238628035242 

=== one-operator statements done in line: Euclidean quotient and remainder, res, overflow
%args --quiet
10 a=-17:b=5:c%=7
20 for i=1 to 2
30   q=a\b:r=res:m=a@b:n=res
40   print q;r;m;n
50   b=-b
60 next
70 t=a and b:u=0 or a:v=0 and a:print t;u;v
80 c%=a*2000
run
print c%
10 z=a@0
run
---
-4  3  3  3 
 4  3  3  3 
 1  1  0 
Overflow in 80 
 7 
Division by zero in 10 
