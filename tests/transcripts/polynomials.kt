# Polynomials and modular polynomials: construction, the coefficient
# functions and the coefficient assignment, the modulus, the operators on
# both kinds with their errors, gcd(/lcm(/modpow(, the transforms, storage
# in variables, and the text form (print).

=== poly( drops trailing zeros; no nonzero coefficient is 0; one coefficient stays a polynomial, which has no order
print poly(1,2,0); deg(poly(1,2,0)); poly(0,0); deg(0); deg(7); deg(poly(1,0,3))
print poly(5) = 5; deg(poly(5))
print poly(5) < 6
print poly()
print poly("a")
---
print poly(1,2,0); deg(poly(1,2,0)); poly(0,0); deg(0); deg(7); deg(poly(1,0,3))
 2*X + 1  1  0 -1  0  2 
OK 
print poly(5) = 5; deg(poly(5))
 1  0 
OK 
print poly(5) < 6
Illegal parameter 
print poly()
Illegal parameter 
print poly("a")
Illegal parameter 

=== coeff( reads a coefficient, 0 beyond the degree; other values than 0 and polynomials are refused
print coeff(poly(1,2,3),5); coeff(0,3); coeff(poly(1,2,3),1)
print coeff(7,0)
print coeff(_x,-1)
---
print coeff(poly(1,2,3),5); coeff(0,3); coeff(poly(1,2,3),1)
 0  0  2 
OK 
print coeff(7,0)
Illegal parameter 
print coeff(_x,-1)
Illegal parameter 

=== coeff(P, n) = v extends with zeros, trims a zero at the top, refuses numbers in P and non-numbers as v
p = 0
coeff(p,3) = 4
print p; deg(p)
coeff(p,3) = 0
print p; p = 0
p = 5
coeff(p,0) = 1
p = _x
coeff(p,1) = "a"
print p
coeff(p,0) = 1//2
print p
coeff(p,4) = 0.5
print p
a% = 0
coeff(a%,0) = 0
coeff(a%,0) = 1
print a%
---
p = 0
OK 
coeff(p,3) = 4
OK 
print p; deg(p)
 4*X^3  3 
OK 
coeff(p,3) = 0
OK 
print p; p = 0
 0  1 
OK 
p = 5
OK 
coeff(p,0) = 1
Illegal parameter 
p = _x
OK 
coeff(p,1) = "a"
Illegal parameter 
print p
 X 
OK 
coeff(p,0) = 1//2
OK 
print p
 X + 1//2 
OK 
coeff(p,4) = 0.5
OK 
print p
 (0.5)*X^4 + X + 1//2 
OK 
a% = 0
OK 
coeff(a%,0) = 0
OK 
coeff(a%,0) = 1
Overflow 
print a%
 0 
OK 

=== modulus = p takes 0 or a prime below 65536; poly( and _x become modular
modulus = 7
print modulus; poly(8,-1); _x
modulus = 6
modulus = 1
modulus = 65537
modulus = -7
modulus 7
print modulus
modulus = 65521
print modulus; poly(-1, 65522)
---
modulus = 7
OK 
print modulus; poly(8,-1); _x
 7  6*X + 1  X 
OK 
modulus = 6
Illegal parameter 
modulus = 1
Illegal parameter 
modulus = 65537
Illegal parameter 
modulus = -7
Illegal parameter 
modulus 7
Syntax error 
print modulus
 7 
OK 
modulus = 65521
OK 
print modulus; poly(-1, 65522)
 65521  X + 65520 
OK 

=== coeff( assignment on modular polynomials reduces v; a zero beyond the degree changes nothing
modulus = 7
q = 0
coeff(q,2) = 10
print q
coeff(q,5) = 14
print q; deg(q)
coeff(q,2) = 7
print q
q = _x
modulus = 5
coeff(q,1) = 1
---
modulus = 7
OK 
q = 0
OK 
coeff(q,2) = 10
OK 
print q
 3*X^2 
OK 
coeff(q,5) = 14
OK 
print q; deg(q)
 3*X^2  2 
OK 
coeff(q,2) = 7
OK 
print q
 0 
OK 
q = _x
OK 
modulus = 5
OK 
coeff(q,1) = 1
Illegal parameter 

=== Modular operators: division by an integer through its inverse, long division, powers
modulus = 7
q = 3*_x+5
print q\2
print q/2; q//2; -q; q*q; (q+4)^2; q-q
print q/7
print q/(1//2)
print _x\poly(3); res
print (_x^3+2)\(2*_x+1); res
print (_x+1)^7; _x^537 = _x^537; deg((_x^2+1)^268)
print _x^538
modulus = 2
print (_x+1)^2; (_x^2+_x+1)^4
---
modulus = 7
OK 
q = 3*_x+5
OK 
print q\2
Illegal parameter 
print q/2; q//2; -q; q*q; (q+4)^2; q-q
 5*X + 6  5*X + 6  4*X + 2  2*X^2 + 2*X + 4  2*X^2 + 5*X + 4  0 
OK 
print q/7
Division by zero 
print q/(1//2)
Illegal parameter 
print _x\poly(3); res
 5*X  0 
OK 
print (_x^3+2)\(2*_x+1); res
 4*X^2 + 5*X + 1  1 
OK 
print (_x+1)^7; _x^537 = _x^537; deg((_x^2+1)^268)
 X^7 + 1  1  536 
OK 
print _x^538
Overflow 
modulus = 2
OK 
print (_x+1)^2; (_x^2+_x+1)^4
 X^2 + 1  X^8 + X^4 + 1 
OK 

=== Modular comparisons: equal to another modular polynomial, unequal to 0, no other integer
modulus = 7
q = 3*_x+5
print q = 3*_x+5; q = 0; q <> 0
print q = 3
print q < q
print q + poly(1//2)
---
modulus = 7
OK 
q = 3*_x+5
OK 
print q = 3*_x+5; q = 0; q <> 0
 1  0  1 
OK 
print q = 3
Illegal parameter 
print q < q
Illegal parameter 
print q + poly(1//2)
Illegal parameter 

=== Mixed moduli and a modulus switched off are Illegal modulus
modulus = 7
q = _x + 1
modulus = 5
print q + 1
print q * _x
modulus = 0
print q + 1
print _x
print q + _x
---
modulus = 7
OK 
q = _x + 1
OK 
modulus = 5
OK 
print q + 1
Illegal modulus 
print q * _x
Illegal modulus 
modulus = 0
OK 
print q + 1
Illegal modulus 
print _x
 X 
OK 
print q + _x
Illegal parameter 

=== Number polynomial operators: long division leaves the remainder in res
print (_x+1)^2; (_x+1)\_x; res
print _x\(_x^2+1); res
print _x\(2*_x+1); res
print (3*_x+5)\2; res; (3*_x+5)@2; res
print (3*_x^2-1)@(_x+1); res
print _x\0
print _x@0
print 5\_x
print 0\_x; res
---
print (_x+1)^2; (_x+1)\_x; res
 X^2 + 2*X + 1  1  1 
OK 
print _x\(_x^2+1); res
 0  X 
OK 
print _x\(2*_x+1); res
 1//2  -1//2 
OK 
print (3*_x+5)\2; res; (3*_x+5)@2; res
 X + 2  X + 1  X + 1  X + 1 
OK 
print (3*_x^2-1)@(_x+1); res
 2  2 
OK 
print _x\0
Division by zero 
print _x@0
Division by zero 
print 5\_x
Illegal parameter 
print 0\_x; res
 0  0 
OK 

=== Number polynomial operators: division by numbers, powers and their limits
print _x/2; _x//2; (2*_x)^3; poly(3)^2; _x^0
print 2/_x
print _x/_x
print _x^(-1)
print _x^(1//2)
print (_x+1)^539
print (_x+1)^2 - _x^2 - 2*_x
print (_x+0.5)*(_x-0.5); (_x+#i)*(_x-#i); (_x^2-1)//2
---
print _x/2; _x//2; (2*_x)^3; poly(3)^2; _x^0
 (0.5)*X  (1//2)*X  8*X^3  9  1 
OK 
print 2/_x
Illegal parameter 
print _x/_x
Illegal parameter 
print _x^(-1)
Illegal parameter 
print _x^(1//2)
Illegal parameter 
print (_x+1)^539
Overflow 
print (_x+1)^2 - _x^2 - 2*_x
 1 
OK 
print (_x+0.5)*(_x-0.5); (_x+#i)*(_x-#i); (_x^2-1)//2
 X^2 - 0.25  X^2 + 1  (1//2)*X^2 - 1//2 
OK 

=== Equality with numbers and other types; no ordering
print _x = _x; _x+1 <> _x; poly(5) = 5; _x = 0; _x = "a"
print _x < _x
print "a" + _x
---
print _x = _x; _x+1 <> _x; poly(5) = 5; _x = 0; _x = "a"
 1  1  1  0 
Illegal parameter 
print _x < _x
Illegal parameter 
print "a" + _x
Illegal parameter 

=== The text form: signs between terms, 1 left out, parentheses for coefficients that are not integers
print -_x; _x-1//2; (1+#i)*_x; 0.5*_x^2-0.25; _x*(-2); -3*_x^2+_x-1
print -(1//3)*_x^2 + (2//3); (0.5+#i)*_x - #i
print (_x+1)^20
print (_x+1)^90
---
print -_x; _x-1//2; (1+#i)*_x; 0.5*_x^2-0.25; _x*(-2); -3*_x^2+_x-1
 -X  X - 1//2  (1+#i)*X  (0.5)*X^2 - 0.25  -2*X  -3*X^2 + X - 1 
OK 
print -(1//3)*_x^2 + (2//3); (0.5+#i)*_x - #i
 -(1//3)*X^2 + 2//3  (0.5+#i)*X + 0-#i 
OK 
print (_x+1)^20
 X^20 + 20*X^19 + 190*X^18 + 1140*X^17 + 4845*X^16 + 15504*X^15 + 38760*X^14 + 77520*X^13 + 125970*X^12 + 167960*X^11 + 184756*X^10 + 167960*X^9 + 125970*X^8 + 77520*X^7 + 38760*X^6 + 15504*X^5 + 4845*X^4 + 1140*X^3 + 190*X^2 + 20*X + 1 
OK 
print (_x+1)^90
Overflow 

=== gcd( and lcm(: Euclid's last remainder as it stands; a constant gives 1
print gcd(_x^2-1, _x-1); gcd(_x^2-1, 2*_x-2); gcd(2*_x-2, _x^2-1)
print gcd(_x, 5); gcd(_x, 0); gcd(0, _x+1); gcd(6, 4, _x); gcd(_x^2+_x, _x^2-_x, 3*_x)
print gcd(_x, "a")
print gcd(0.5*_x^2 - 0.5, _x + 1)
print lcm(_x^2-1, _x+1); lcm(_x, 6); lcm(0, _x); res
---
print gcd(_x^2-1, _x-1); gcd(_x^2-1, 2*_x-2); gcd(2*_x-2, _x^2-1)
 X - 1  2*X - 2  2*X - 2 
OK 
print gcd(_x, 5); gcd(_x, 0); gcd(0, _x+1); gcd(6, 4, _x); gcd(_x^2+_x, _x^2-_x, 3*_x)
 1  X  X + 1  1  3*X 
OK 
print gcd(_x, "a")
Illegal parameter 
print gcd(0.5*_x^2 - 0.5, _x + 1)
 X + 1 
OK 
print lcm(_x^2-1, _x+1); lcm(_x, 6); lcm(0, _x); res
 X^2 - 1  6*X  0  0 
OK 

=== modpow( with a polynomial modulus
print modpow(_x, 10, _x^2+1); modpow(_x+1, 0, _x^2+1); modpow(2*_x, 3, 2*_x^2+1)
print modpow(_x, 3, 5)
print modpow(_x, -1, _x^2+1)
print modpow(3, 2, _x^2+1)
---
print modpow(_x, 10, _x^2+1); modpow(_x+1, 0, _x^2+1); modpow(2*_x, 3, 2*_x^2+1)
 -1  1  -4*X 
OK 
print modpow(_x, 3, 5)
Illegal parameter 
print modpow(_x, -1, _x^2+1)
Illegal parameter 
print modpow(3, 2, _x^2+1)
Illegal parameter 

=== diff(, monic(, lcoeff(, ccoeff(
print diff((_x+1)^3); diff(7); diff(_x); diff(0.5*_x^2)
print diff("a")
print monic(2*_x+4); monic(2*_x+1); monic(5); monic(0); monic(poly(3))
print monic("a")
print lcoeff(3*_x+2); ccoeff(3*_x+2); lcoeff(0); ccoeff(_x); lcoeff(0.5*_x+1)
print lcoeff(7)
print ccoeff("a")
---
print diff((_x+1)^3); diff(7); diff(_x); diff(0.5*_x^2)
 3*X^2 + 6*X + 3  0  1  (1.0)*X 
OK 
print diff("a")
Illegal parameter 
print monic(2*_x+4); monic(2*_x+1); monic(5); monic(0); monic(poly(3))
 X + 2  X + 1//2  1  0  1 
OK 
print monic("a")
Illegal parameter 
print lcoeff(3*_x+2); ccoeff(3*_x+2); lcoeff(0); ccoeff(_x); lcoeff(0.5*_x+1)
 3  2  0  0  0.5 
OK 
print lcoeff(7)
Illegal parameter 
print ccoeff("a")
Illegal parameter 

=== modmul( reduces every product and every coefficient modulo m
print modmul(_x+3, _x+5, 7); modmul(0, _x, 7); modmul(3*_x^2+_x, 2*_x+1, 6)
print modmul(_x, _x, 0)
print modmul(_x, 2, 7)
print modmul(_x, _x, -1)
---
print modmul(_x+3, _x+5, 7); modmul(0, _x, 7); modmul(3*_x^2+_x, 2*_x+1, 6)
 X^2 + X + 1  0  5*X^2 + X 
OK 
print modmul(_x, _x, 0)
Division by zero 
print modmul(_x, 2, 7)
Illegal parameter 
print modmul(_x, _x, -1)
Illegal parameter 

=== polyconv( and the modular functions
p = 3*_x - 1: h = poly(1//2, 1)
print polyconv(p)
modulus = 7
print polyconv(p); polyconv(0); monic(3*_x+1); diff(_x^7+_x); lcoeff(3*_x+1); ccoeff(_x)
print polyconv(h)
print polyconv(5)
print gcd(_x^2-1, 3*_x-3); gcd(_x, 3); lcm(_x+1, _x-1); modpow(_x, 7, _x^2+1); modpow(_x, 7^20, _x^3+_x+1)
print modpow(p, 2, _x^2+1)
print gcd(p, _x)
q = polyconv(p)
modulus = 0
print polyconv(q); polyconv(q) + _x
---
p = 3*_x - 1: h = poly(1//2, 1)
OK 
print polyconv(p)
Illegal parameter 
modulus = 7
OK 
print polyconv(p); polyconv(0); monic(3*_x+1); diff(_x^7+_x); lcoeff(3*_x+1); ccoeff(_x)
 3*X + 6  0  X + 5  1  3  0 
OK 
print polyconv(h)
Illegal parameter 
print polyconv(5)
Illegal parameter 
print gcd(_x^2-1, 3*_x-3); gcd(_x, 3); lcm(_x+1, _x-1); modpow(_x, 7, _x^2+1); modpow(_x, 7^20, _x^3+_x+1)
 X + 6  1  X^2 + 6  6*X  5*X^2 + 6*X + 1 
OK 
print modpow(p, 2, _x^2+1)
Illegal parameter 
print gcd(p, _x)
Illegal parameter 
q = polyconv(p)
OK 
modulus = 0
OK 
print polyconv(q); polyconv(q) + _x
 3*X + 6  4*X + 6 
OK 

=== Polynomials in long, extra-long and array variables; a short one holds none
a% = _x
a# = (_x+1)^2: dim b(3), c#(2): b(1) = a#: c#(2) = b(1)*_x
print a#; b(1); c#(2)
swap a#, c#(2)
print a#; c#(2)
neg a#
print a#
a# += _x^4
print a#
inc a#
---
a% = _x
Must be integer 
a# = (_x+1)^2: dim b(3), c#(2): b(1) = a#: c#(2) = b(1)*_x
OK 
print a#; b(1); c#(2)
 X^2 + 2*X + 1  X^2 + 2*X + 1  X^3 + 2*X^2 + X 
OK 
swap a#, c#(2)
OK 
print a#; c#(2)
 X^3 + 2*X^2 + X  X^2 + 2*X + 1 
OK 
neg a#
OK 
print a#
 -X^3 - 2*X^2 - X 
OK 
a# += _x^4
OK 
print a#
 X^4 - X^3 - 2*X^2 - X 
OK 
inc a#
Illegal parameter 

=== A polynomial longer than 540 words is Overflow, in poly( and in arithmetic
a# = (_x+1)^100
a# = (_x+1)^90: print deg(a#); coeff(a#, 45)
b# = poly(2^8000, 2^1000)
b# = poly(2^8000, 2^500): print deg(b#)
print deg(b# * 2^1000)
print deg(b#*_x^2)
print deg(b#*_x^5)
---
a# = (_x+1)^100
Overflow 
a# = (_x+1)^90: print deg(a#); coeff(a#, 45)
 90  103827421287553411369671120 
OK 
b# = poly(2^8000, 2^1000)
Overflow 
b# = poly(2^8000, 2^500): print deg(b#)
 1 
OK 
print deg(b# * 2^1000)
Overflow 
print deg(b#*_x^2)
 3 
OK 
print deg(b#*_x^5)
Overflow 

=== run clears the modulus; coeff( assignment into array elements
10 dim c(2): coeff(c(1), 2) = 5: coeff(c(1), 0) = -1: print c(1); modulus
modulus = 7
run
print modulus; c(1)
---
10 dim c(2): coeff(c(1), 2) = 5: coeff(c(1), 0) = -1: print c(1); modulus
modulus = 7
OK 
run
 5*X^2 - 1  0 
OK 
print modulus; c(1)
 0  5*X^2 - 1 
OK 

=== str( keeps both blanks of the text form; val(P, x) evaluates; len( counts coefficients; type(
print "[" + str((_x+1)^2) + "]"; len(str(-_x))
print str((_x+1)^90)
print val(_x^2+1, 2); val(_x^2+1, _x+1); val(poly(1//2,3), 1//3); val(_x^2, #i); val(0, 3)
print val(_x, "a")
print val(5, 3)
print val("_x^2+1")
print len(_x^5); len(poly(5)); type(_x); type(poly(5)); type(poly(0,0)); type(_x-_x)
modulus = 5
print "[" + str(poly(8,-1)) + "]"; val(_x^3+2*_x, -1); val(_x+1, 4); len(_x^5); type(_x)
print val(_x+1, 1//2)
print val(_x+1, _x)
---
print "[" + str((_x+1)^2) + "]"; len(str(-_x))
[ X^2 + 2*X + 1 ] 4 
OK 
print str((_x+1)^90)
Overflow 
print val(_x^2+1, 2); val(_x^2+1, _x+1); val(poly(1//2,3), 1//3); val(_x^2, #i); val(0, 3)
 5  X^2 + 2*X + 2  3//2 -1  0 
OK 
print val(_x, "a")
Illegal parameter 
print val(5, 3)
Illegal parameter 
print val("_x^2+1")
 X^2 + 1 
OK 
print len(_x^5); len(poly(5)); type(_x); type(poly(5)); type(poly(0,0)); type(_x-_x)
 6  1  7  7  1  1 
OK 
modulus = 5
OK 
print "[" + str(poly(8,-1)) + "]"; val(_x^3+2*_x, -1); val(_x+1, 4); len(_x^5); type(_x)
[ 4*X + 3 ] 2  0  6  8 
OK 
print val(_x+1, 1//2)
Illegal parameter 
print val(_x+1, _x)
Illegal parameter 

=== Long variables of W words: a polynomial or a coefficient assignment beyond them is Overflow
word 5
a = (_x+1)^2
print a
coeff(a, 3) = 1
print a
modulus = 7
x = 0
coeff(x, 3) = 1
print x
coeff(x, 4) = 1
print x
---
word 5
Words for long variables 5 (Words for internal calculation 540)
OK 
a = (_x+1)^2
Overflow 
print a
 0 
OK 
coeff(a, 3) = 1
Overflow 
print a
 0 
OK 
modulus = 7
OK 
x = 0
OK 
coeff(x, 3) = 1
OK 
print x
 X^3 
OK 
coeff(x, 4) = 1
Overflow 
print x
 X^3 
OK 
