# The prime functions over the prime tables of the constants file: the n-th
# prime, the next prime, the least prime divisor, Euler's totient and the
# Moebius function, at the edges of the two tables and of two words.

=== prm( reads both tables; prm(0) is 1
print prm(0); prm(1); prm(2); prm(6542); prm(6543); prm(12251)
print prm(12252)
print prm(-1)
---
print prm(0); prm(1); prm(2); prm(6542); prm(6543); prm(12251)
 1  2  3  65521  65537  131071 
OK 
print prm(12252)
Illegal parameter 
print prm(-1)
Illegal parameter 

=== nxtprm( searches the table, then steps past it; 0 when the prime needs a third word
print nxtprm(0); nxtprm(2); nxtprm(65520); nxtprm(65521); nxtprm(65536)
print nxtprm(2.9); nxtprm(7//2); res; nxtprm(1000000.5)
print nxtprm(4294967290); nxtprm(4294967291); nxtprm(4294967295); nxtprm(2^40)
print nxtprm(-1)
print nxtprm("7")
---
print nxtprm(0); nxtprm(2); nxtprm(65520); nxtprm(65521); nxtprm(65536)
 2  3  65521  65537  65537 
OK 
print nxtprm(2.9); nxtprm(7//2); res; nxtprm(1000000.5)
 3  5  0  1000003 
OK 
print nxtprm(4294967290); nxtprm(4294967291); nxtprm(4294967295); nxtprm(2^40)
 4294967291  0  0  0 
OK 
print nxtprm(-1)
Illegal parameter 
print nxtprm("7")
Illegal parameter 

=== prmdiv( divides by the tables; above 2^34 without a small factor it gives 0
print prmdiv(0); prmdiv(1); prmdiv(2); prmdiv(91); prmdiv(97); prmdiv(-91)
print prmdiv(4294967291); prmdiv(65521*65537); prmdiv(65537*131071)
print prmdiv(8589934609); prmdiv(131101*131111); prmdiv(2^100+1)
print prmdiv(2.5)
---
print prmdiv(0); prmdiv(1); prmdiv(2); prmdiv(91); prmdiv(97); prmdiv(-91)
 0  1  2  7  97  7 
OK 
print prmdiv(4294967291); prmdiv(65521*65537); prmdiv(65537*131071)
 4294967291  65521  65537 
OK 
print prmdiv(8589934609); prmdiv(131101*131111); prmdiv(2^100+1)
 8589934609  0  17 
OK 
print prmdiv(2.5)
Illegal parameter 

=== eul( and moeb( take positive integers of up to two words
print eul(1); eul(12); eul(4294967291); eul(4294967295)
print moeb(1); moeb(6); moeb(30); moeb(12); mob(4294967295)
print eul(0)
print moeb(4294967296)
---
print eul(1); eul(12); eul(4294967291); eul(4294967295)
 1  4  4294967290  2147483648 
OK 
print moeb(1); moeb(6); moeb(30); moeb(12); mob(4294967295)
 1  1 -1  0 -1 
OK 
print eul(0)
Illegal parameter 
print moeb(4294967296)
Illegal parameter 

