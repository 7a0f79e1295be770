# help and the help key in batch mode: the entry's lines go to the output;
# a key ends the window; a keyword without an entry is Cannot do; in a
# graphics mode help does nothing.

=== help "keyword" shows its entry until a key
help "modpow"
%keys 20
help "print #"
%keys 20
help 5
help "nosuch"
---
help "modpow"
modpow(a, b, m)
a to the power b modulo m (also for polynomials).
Example: print modpow(2, 100, 101)
OK 
help "print #"
print #k, expressions
Writes to data file k: values exactly in a value file, text in a text file.
Example: print #1, a, b
OK 
help 5
Syntax error 
help "nosuch"
Cannot do 

=== the help key takes the word at the cursor; the line typed goes on
%keys 70 72 69 6e 74 20 69 73 71 72 74 1c 20 28 39 39 29 0d
---
print isqrt
isqrt(n) | isqr(n)
The integer square root r; res gets n - r^2.
Example: print isqrt(99), res
(99)
 9 
OK 

=== in a graphics mode help does nothing
screen
help "gcd"
help "nosuch"
print 1
---
screen
OK 
help "gcd"
OK 
help "nosuch"
OK 
print 1
 1 
OK 
