# Function dispatch and the argument conventions: variadic functions, the
# condition lists and{ and or{, the small system functions, the error
# entries of the catalogue.

=== max( and min( keep the largest and smallest argument; strings compare too
print max(3, 7, 5); min(3, 7, 5); max(-3, -7); min(2^70, 5)
print max("abc", "abd", "ab"); min("abc", "abd", "ab")
print max(2, 2.0); min(2.0, 2); max(1//3, 0.3); min(-1//3, -0.3)
---
print max(3, 7, 5); min(3, 7, 5); max(-3, -7); min(2^70, 5)
 7  3 -3  5 
OK 
print max("abc", "abd", "ab"); min("abc", "abd", "ab")
abdab
OK 
print max(2, 2.0); min(2.0, 2); max(1//3, 0.3); min(-1//3, -0.3)
 2  2.0  1//3 -1//3 
OK 

=== max( needs a second argument; numbers and strings do not compare
print max(3)
print min(3, 4
print max(1, "a")
---
print max(3)
Syntax error 
print min(3, 4
Syntax error 
print max(1, "a")
Illegal parameter 

=== gcd( and lcm( of two and more integers
print gcd(12, -18); gcd(0, -5); gcd(0, 0); gcd(4, 6, 9)
print lcm(4, 6); lcm(-4, 6); lcm(0, 5); lcm(2, 3, 4, 5)
print gcd(2^64, 2^40*3, 6^30)
---
print gcd(12, -18); gcd(0, -5); gcd(0, 0); gcd(4, 6, 9)
 6  5  0  1 
OK 
print lcm(4, 6); lcm(-4, 6); lcm(0, 5); lcm(2, 3, 4, 5)
 12 -12  0  60 
OK 
print gcd(2^64, 2^40*3, 6^30)
 1073741824 
OK 

=== gcd( of two arguments in expressions and loops; with res read, or values not integers
%args --quiet
10 a=2^200*3^5:b=6^90:s=0:x=100
20 for i=1 to 50:s=s+gcd(i*12, 90)*2:next
30 print s; 1+gcd(a, b)*0+gcd(-a, 0); gcd(a, b)
40 print gcd(x@7, res); gcd(res, x@7+7); gcd(x, 2^1000); gcd(x, -2^1000)
50 print gcd(x/4, 5)
run
---
 1752  390485944754934636956696788438902512412895327489218658978234369  300819429546347406800487186432 
 2  1  4  4 
Illegal parameter in 50 

=== arguments are separated by commas and closed by a parenthesis
print gcd(4;6)
print kro(3 5)
print prm(2,3)
print gcd(4, 2.5)
---
print gcd(4;6)
Syntax error 
print kro(3 5)
Syntax error 
print prm(2,3)
Syntax error 
print gcd(4, 2.5)
Illegal parameter 

=== and{ and or{ stop at the deciding condition
print and{1, 0, 1\0}; or{0, 2, 1\0}; and{5}; or{0}
print and{1, ""}; or{0, "", 1\0}; and{or{0, 0}, 1\0}
print and{1, 1\0}
---
print and{1, 0, 1\0}; or{0, 2, 1\0}; and{5}; or{0}
 0  1  1  0 
OK 
print and{1, ""}; or{0, "", 1\0}; and{or{0, 0}, 1\0}
 1  1  0 
OK 
print and{1, 1\0}
Division by zero 

=== a list is closed by a brace after a comma-separated condition
print and{1 1}
print and{1; 1}
print or{0,
---
print and{1 1}
Syntax error 
print and{1; 1}
Syntax error 
print or{0,
Syntax error 

=== a condition list goes on in the next lines when they begin with a colon
10 a = and{1,
20 : 1, 0}
30 print a; or{0,
40 : 0,
50 : 3}
60 print "end"
run
5 print "again";
run
---
10 a = and{1,
20 : 1, 0}
30 print a; or{0,
40 : 0,
50 : 3}
60 print "end"
run
 0  1 
end
OK 
5 print "again";
run
again 0  1 
end
OK 

=== a continuation line that does not begin with a colon is refused
10 a = and{1,
20 print 1}
run
---
10 a = and{1,
20 print 1}
run
Syntax error in 10 

=== a list may not run past the end of the program
10 a = or{0,
run
---
10 a = or{0,
run
Syntax error in 10 

=== version, the cursor-key codes and the system information
print version
print #up; #down; #left; #right
print #sys(0); #sys(1); #sys(2)
print #sys(3)
---
print version
KALMIR86(CGA) for IBM-PC version 8.8f
OK 
print #up; #down; #left; #right
 72  80  75  77 
OK 
print #sys(0); #sys(1); #sys(2)
 1  7  16 
OK 
print #sys(3)
Illegal parameter 

=== posx is the column the cursor has reached, modulus 0 while none is set
print "abc"; posx
print modulus
---
print "abc"; posx
abc 3 
OK 
print modulus
 0 
OK 

=== dir names the current drive and directory
print dir
print files
---
print dir
C:\
OK 
print files
C:\
OK 

=== the clock as operands: the date lies in this century, the stopwatch counts up
print date > " 2000/ 1/ 1  0:00:00"; date < " 2100/ 1/ 1  0:00:00"; time1000 >= 0
---
print date > " 2000/ 1/ 1  0:00:00"; date < " 2100/ 1/ 1  0:00:00"; time1000 >= 0
 1  1  1 
OK 

=== the catalogue's error entries and the functions without a meaning
print file1
print file2
print file3
a = tab(3)
a = using(3)
print keyscan
print find2(1)
---
print file1
Syntax error 
print file2
Syntax error 
print file3
Series not converge 
a = tab(3)
Series not converge 
a = using(3)
Syntax error 
print keyscan
Syntax error 
print find2(1)
Syntax error 

