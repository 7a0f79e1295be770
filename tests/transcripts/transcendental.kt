# The transcendental functions as a user sees them: results whose words the
# description fixes (reals even when whole, roots of negative numbers,
# rounding), the constants, and the errors of bad arguments. The words of
# every result are compared with an independent model in
# tests/oracle/transcendental_oracle_test.py.

=== Roots and moduli are reals even when whole; negative and complex roots
print sqrt(4); sqrt(-4); sqrt(-3-4#i); sqrt(9//4); abs(3+4#i)
---
print sqrt(4); sqrt(-4); sqrt(-3-4#i); sqrt(9//4); abs(3+4#i)
 2.0  0+2.0#i -1.0+2.0#i  1.5  5.0 
OK 

=== Values at 0: exp underflows to 0, cos 0 is the real 1
print exp(-5989); log(1); sin(0); cos(0); atan(0)
---
print exp(-5989); log(1); sin(0); cos(0); atan(0)
 0  0  0  1.0  0 
OK 

=== Rounding: halves away from zero, int( toward minus infinity
print round(2.5); round(-2.5); round(0.4); int(-2.5); fix(-2.5); ceil(-2.5); ceil(2.1)
print round(7//2); int(-7//2); floor(-7//2); ceil(-7//2); fix(-7//2)
---
print round(2.5); round(-2.5); round(0.4); int(-2.5); fix(-2.5); ceil(-2.5); ceil(2.1)
 3 -3  0 -3 -2 -2  3 
OK 
print round(7//2); int(-7//2); floor(-7//2); ceil(-7//2); fix(-7//2)
 4 -4 -4 -3 -3 
OK 

=== The parts of numbers
print num(-6//4); den(-6//4); cvr(1//4); re(3-4#i); im(3-4#i); conj(3-4#i); sgn(-2//3)
print absmax(3-4#i); absadd(3-4#i); abs(-7); arg(-5) = #pi
---
print num(-6//4); den(-6//4); cvr(1//4); re(3-4#i); im(3-4#i); conj(3-4#i); sgn(-2//3)
-3  2  0.25  3 -4  3+4#i -1 
OK 
print absmax(3-4#i); absadd(3-4#i); abs(-7); arg(-5) = #pi
 4  7  7  1 
OK 

=== The constants at the default and the smallest precision
print #pi; #e; #euler; pai = #pi
point -2
print #pi; #eps; log(-1)
---
print #pi; #e; #euler; pai = #pi
 3.1415926535897932384  2.7182818284590452353  0.5772156649015328605  1 
OK 
point -2
OK 
print #pi; #eps; log(-1)
 3.141592653  0.0  0+3.141592653#i 
OK 

=== Bad arguments
print log(0)
print asin(1.5)
print exp(5989)
print 2^(1//2)
print besselj(1015, 1)
print sqrt("a")
print sin(1
---
print log(0)
Illegal parameter 
print asin(1.5)
Illegal parameter 
print exp(5989)
Overflow 
print 2^(1//2)
Illegal parameter 
print besselj(1015, 1)
Illegal parameter 
print sqrt("a")
Illegal parameter 
print sin(1
Syntax error 
