# Rational, real and complex arithmetic through the operators. Until values
# of these kinds can be printed, results are checked by equality with the
# value they must have (the equality rules hold across kinds).

=== rationals stay in lowest terms and turn into integers
print 1//2+1//3 = 5//6
print 1//6+1//3 = 1//2
print 1//3-1//3
print 2//4 = 1//2
print 4//(-6) = -2//3
print (2//3)*(3//2)
print (1//2)*2
print 6//3
print 1//2+1//2
---
print 1//2+1//3 = 5//6
 1 
OK 
print 1//6+1//3 = 1//2
 1 
OK 
print 1//3-1//3
 0 
OK 
print 2//4 = 1//2
 1 
OK 
print 4//(-6) = -2//3
 1 
OK 
print (2//3)*(3//2)
 1 
OK 
print (1//2)*2
 1 
OK 
print 6//3
 2 
OK 
print 1//2+1//2
 1 
OK 

=== a rational is never equal to an integer, and orders by cross products
print 1//3 = 0; 7//2 > 3; 7//2 < 4; -7//2 < -3; 1//3 < 1//2
---
print 1//3 = 0; 7//2 > 3; 7//2 < 4; -7//2 < -3; 1//3 < 1//2
 0  1  1  1  1 
OK 

=== / divides in reals even when the quotient is whole
print 6/3 = 2; 6/3 = 6//3; 1//3 = 1/3
print 1/3*3 < 1; 1/3*3 = 1
---
print 6/3 = 2; 6/3 = 6//3; 1//3 = 1/3
 1  1  1 
OK 
print 1/3*3 < 1; 1/3*3 = 1
 1  0 
OK 

=== a rational meeting a real is divided out to a truncated real first
print 1//3 + 0.5 = 5//6
print (1/65536^4) * (1/65536^4) = 0
---
print 1//3 + 0.5 = 5//6
 1 
OK 
print (1/65536^4) * (1/65536^4) = 0
 1 
OK 

=== real division sets res to 0
print 7\2; res; 7/2 = 3.5; res
---
print 7\2; res; 7/2 = 3.5; res
 3  1  1  0 
OK 

=== complex products, quotients and the imaginary part that vanishes
print (1+2#i)*(3+4#i) = -5+10#i
print (1+#i)*(1-#i)
print (1+#i)/(1-#i) = #i
print #i^2; (1+#i)^(-2) = -0.5#i
print 1/(0.5#i) = -2#i
print #i = 1; #i = #i
---
print (1+2#i)*(3+4#i) = -5+10#i
 1 
OK 
print (1+#i)*(1-#i)
 2 
OK 
print (1+#i)/(1-#i) = #i
 1 
OK 
print #i^2; (1+#i)^(-2) = -0.5#i
-1  1 
OK 
print 1/(0.5#i) = -2#i
 1 
OK 
print #i = 1; #i = #i
 0  1 
OK 

=== \ and @ with a complex dividend leave the remainders in res
print (7+5#i)\2 = 3+2#i; res = 1+#i; (7+5#i)@2 = 1+#i
print (-7)@2; -7@2
---
print (7+5#i)\2 = 3+2#i; res = 1+#i; (7+5#i)@2 = 1+#i
 1  1  1 
OK 
print (-7)@2; -7@2
 1 -1 
OK 

=== powers with negative exponents are exact reciprocals
print 2^(-1) = 1//2; 0.5^(-2) = 4; 1.5^3 = 3.375
---
print 2^(-1) = 1//2; 0.5^(-2) = 4; 1.5^3 = 3.375
 1  1  1 
OK 

=== errors of the mixed arithmetic
print 1//3 // 0
print (1+#i)/0
print 2^(1//2)
print 1.5\2
print (1//2)@2
print #i < 1
print 1//3 < "a"
---
print 1//3 // 0
Division by zero 
print (1+#i)/0
Division by zero 
print 2^(1//2)
Illegal parameter 
print 1.5\2
Illegal parameter 
print (1//2)@2
Illegal parameter 
print #i < 1
Illegal parameter 
print 1//3 < "a"
Illegal parameter 
