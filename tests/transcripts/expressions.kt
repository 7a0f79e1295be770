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
