# The number-theory functions that need no prime table: residues, square
# roots, factorials and binomials, parity, digit counts, and the random
# generator.

=== kro( is the Kronecker symbol; for an even b only a = 1 (mod 4) or an even a
print kro(2, 7); kro(-1, 7); kro(3, 0); kro(5, 2); kro(-3, 4); kro(4, 6); kro(-5, -1)
print kro(1001, 9907); kro(19, 45); kro(2^61-1, 2^89-1)
print kro(3, 2)
print kro(-1, 2)
---
print kro(2, 7); kro(-1, 7); kro(3, 0); kro(5, 2); kro(-3, 4); kro(4, 6); kro(-5, -1)
 1 -1  0 -1  1  0 -1 
OK 
print kro(1001, 9907); kro(19, 45); kro(2^61-1, 2^89-1)
-1  1 -1 
OK 
print kro(3, 2)
Illegal parameter 
print kro(-1, 2)
Illegal parameter 

=== modpow( reduces into 0..m-1, a negative base included
print modpow(2, 10, 1000); modpow(-2, 3, 5); modpow(5, 0, 7); modpow(3, 2^70, 1000003)
print modpow(2, 2^89-2, 2^89-1)
print modpow(3, 5, 0)
print modpow(3, -1, 7)
---
print modpow(2, 10, 1000); modpow(-2, 3, 5); modpow(5, 0, 7); modpow(3, 2^70, 1000003)
 24  2  1  313294 
OK 
print modpow(2, 2^89-2, 2^89-1)
 1 
OK 
print modpow(3, 5, 0)
Illegal parameter 
print modpow(3, -1, 7)
Illegal parameter 

=== modinv( inverts modulo m, 0 when no inverse exists
print modinv(3, 7); modinv(2, 4); modinv(-3, 7); modinv(2^64+1, 2^127-1)
print modinv(3, 0)
---
print modinv(3, 7); modinv(2, 4); modinv(-3, 7); modinv(2^64+1, 2^127-1)
 5  0  2  18446744073709551615 
OK 
print modinv(3, 0)
Illegal parameter 

=== modsqrt( gives the root of its procedure, refusing non-residues and even moduli
print modsqrt(2, 7); modsqrt(0, 13); modsqrt(10, 13); modsqrt(-1, 65537)
print modsqrt(3, 7)
print modsqrt(4, 2)
---
print modsqrt(2, 7); modsqrt(0, 13); modsqrt(10, 13); modsqrt(-1, 65537)
 4  0  7  256 
OK 
print modsqrt(3, 7)
Illegal parameter 
print modsqrt(4, 2)
Illegal parameter 

=== isqrt( leaves the remainder in res
print isqrt(99); res; isqrt(100); res; isqrt(2.7); res
print isqrt(10^40+1); res
print isqrt(7//2); res; isqrt(2^64-1); res
print isqrt(-1)
---
print isqrt(99); res; isqrt(100); res; isqrt(2.7); res
 9  18  10  0  1  1 
OK 
print isqrt(10^40+1); res
 100000000000000000000  1 
OK 
print isqrt(7//2); res; isqrt(2^64-1); res
 1  2  4294967295  8589934590 
OK 
print isqrt(-1)
Illegal parameter 

=== factorial( up to 1014 and combi( within the calculation limit
print factorial(0); !(1); factorial(25)
print alen(factorial(1014)); combi(5, 2); comb(5, 0); combi(100, 50)
print factorial(1015)
print combi(2, 5)
print combi(65535, 1015)
---
print factorial(0); !(1); factorial(25)
 1  1  15511210043330985984000000 
OK 
print alen(factorial(1014)); combi(5, 2); comb(5, 0); combi(100, 50)
 2610  10  1  100891344545564193334812497256 
OK 
print factorial(1015)
Illegal parameter 
print combi(2, 5)
Illegal parameter 
print combi(65535, 1015)
Overflow 

=== odd( and even( look at the lowest bit of integers only
print odd(0); even(0); odd(-3); even(-3); odd(2^100+1)
print odd(1.5)
---
print odd(0); even(0); odd(-3); even(-3); odd(2^100+1)
 0  1  1  0  1 
OK 
print odd(1.5)
Illegal parameter 

=== alen( counts the decimal digits of the integer part
print alen(0); alen(99999); alen(-123.9); alen(2^64); res
---
print alen(0); alen(99999); alen(-123.9); alen(2^64); res
 1  5  3  20  6744 
OK 

=== randomize n fixes the sequence of irnd; randomize 0 stops the generator
randomize 1
print irnd; irnd; irnd
randomize 1
print irnd
randomize 0
print irnd; irnd
randomize 65536
---
randomize 1
OK 
print irnd; irnd; irnd
 15089  11481  3114 
OK 
randomize 1
OK 
print irnd
 15089 
OK 
randomize 0
OK 
print irnd; irnd
 0  0 
OK 
randomize 65536
Illegal parameter 

=== rnd is the seed's bits as a fraction of 2^32 at any precision
randomize 1: print rnd = 564950498/2^32; rnd = 3245300147/2^32
point 7: randomize 1: print rnd = 564950498/2^32
randomize 0: print rnd
---
randomize 1: print rnd = 564950498/2^32; rnd = 3245300147/2^32
 1  1 
OK 
point 7: randomize 1: print rnd = 564950498/2^32
Words for fractionals 7 (Decimals for display 33)
 1 
OK 
randomize 0: print rnd
 0 
OK 

