# Variables and arrays: the six classes, names, the assignment rules of
# short, long and extra-long locations, dim and erase, and the statements
# that change variables in place (inc, dec, clr, neg, swap, reduce).

=== names ignore case and keep 16 characters; a, a% and a# are three variables
%args --quiet
10 abc=1:ABC=ABC+1:print abc
20 a=1:a%=2:a#=3:print a;a%;a#
30 abcdefghijklmnopq=7:print abcdefghijklmnopz
run
---
 2 
 1  2  3 
 7 

=== short variables hold -32767..32767 integers
%args --quiet
10 a%=32767:print a%:a%=-32767:print a%
20 a%=0:print a%:b%(0)=0
run
10 a%=32768
run
10 a%=-32768
run
10 a%=0.5
run
10 a%="x"
run
10 a%=65536
run
---
 32767 
-32767 
 0 
Undefined array/variable in 20 
Overflow in 10 
Overflow in 10 
Must be integer in 10 
Must be integer in 10 
Overflow in 10 

=== long and extra-long variables take any value of up to 540 words
%args --quiet
10 a=2^8639:b#=a:dim c(1),d#(1):c(1)=b#:d#(0)=c(1)
20 print a=2^8639;b#=a;c(1)=a;d#(0)=a;c(0);d#(1)
30 s="text":b#=s:c(0)=b#+s:print c(0)
run
---
 1  1  1  1  0  0 
texttext

=== compound assignment applies the operator to the variable in place
%args --quiet
10 x=5:x+=1:s=3:s*=2:t=30:t@=7:u%=7:u%-=9:v=2:v^=10:w=7:w\=2
20 print x;s;t;u%;v;w
30 x+1
run
---
 6  6  2 -2  1024  3 
Syntax error in 30 

=== dim makes indices from 0 to the bound; bad indices and bounds are refused
%args --quiet
10 dim a(10),m%(2,3),q#(1,1,1)
20 a(0)=1:a(10)=2:m%(2,3)=5:q#(1,1,1)=6:print a(0);a(10);m%(2,3);q#(1,1,1);m%(1,1)
30 dim b%(65534):b%(65534)=9:print b%(65534)
run
10 dim a(10):a(11)=1
run
10 dim a(10):a(-1)=1
run
10 dim a(10):dim a(5)
run
10 dim b(65535)
run
10 dim m(2,3):print m(3,0)
run
10 dim m(2,3):print m(1)
run
10 dim m(2,3):print m(1,2,3)
run
10 dim m(1,2,3,4)
run
10 dim x
run
10 print z(1)
run
10 dim a(2.5)
run
---
 1  2  5  6  0 
 9 
Illegal array index in 10 
Illegal array index in 10 
Array already defined in 10 
Illegal array index in 10 
Illegal array index in 10 
Illegal array index in 10 
Syntax error in 10 
Syntax error in 10 
Syntax error in 10 
Undefined array/variable in 10 
Illegal array index in 10 

=== erase of a middle array keeps the contents of the arrays after it
%args --quiet
10 dim a%(3),b(3),c%(3),d(2)
20 a%(1)=1:b(2)=2^70:c%(3)=3:d(2)=-2^40
30 erase b()
40 print a%(1);c%(3);d(2)
50 dim b(3):print b(2):b(3)=4:print b(3);d(2)
60 erase a%(),d():print c%(3)
70 print b(1)
80 print d(1)
run
10 erase q()
run
10 erase q
run
---
 1  3 -1099511627776 
 0 
 4 -1099511627776 
 3 
 0 
Undefined array/variable in 80 
Undefined array/variable in 10 
Syntax error in 10 

=== inc and dec step short variables within -32767..32767
%args --quiet
10 a%=32766:inc a%:print a%:a%=0:dec a%:print a%:inc a%:print a%
20 a%=-32766:dec a%:print a%
30 dim e%(2):inc e%(1),e%(1),e%(2):print e%(1);e%(2)
40 a%=32767:inc a%
run
10 a%=-32767:dec a%
run
---
 32767 
-1 
 0 
-32767 
 2  1 
Overflow in 40 
Overflow in 10 

=== inc and dec step long integers across word boundaries and through zero
%args --quiet
10 x=65535:inc x:print x:dec x:print x
20 x=-1:inc x:print x:dec x:print x
30 x=-65536:inc x:print x:x=2^32:dec x:print x
40 x#=2^64-1:inc x#:print x#:dec x#:print x#
50 dim y(1):y(1)=-65535:dec y(1):print y(1)
run
10 x=1.5:inc x
run
10 x="a":dec x
run
10 inc 5
run
---
 65536 
 65535 
 0 
-1 
-65535 
 4294967295 
 18446744073709551616 
 18446744073709551615 
-65536 
Illegal parameter in 10 
Illegal parameter in 10 
Syntax error in 10 

=== inc of a long value of 540 words past the limit is refused and leaves it
%args --quiet
10 x=2^8639:x=x+(x-1):y#=x:print "540 words"
20 inc x
run
print x=y#
10 x#=2^8639:x#=x#+(x#-1):y#=x#:dec x#:inc x#:print x#=y#
20 inc x#
run
print x#=y#
---
540 words
Overflow in 20 
 1 
 1 
Overflow in 20 
 1 

=== clr sets each listed variable to 0
%args --quiet
10 a=5:b%=6:c#=7:dim d(2):d(1)=8:s="x"
20 clr a,b%,c#,d(1),s
30 print a;b%;c#;d(1);s
40 clr block
run
---
 0  0  0  0  0 
Syntax error in 40 

=== neg negates in place by the negate rule
%args --quiet
10 a=5:neg a:print a:neg a:print a
20 b%=-7:neg b%:print b%:z%=0:neg z%:print z%:z=0:neg z:print z
30 r=-2.5:neg r:print r:q=-1//3:neg q:print q
40 dim e(1):e(1)=2^40:neg e(1),a:print e(1);a
50 s="x":neg s
run
---
-5 
 5 
 7 
 0 
 0 
 2.5 
 1//3 
-1099511627776 -5 
Illegal parameter in 50 

=== swap exchanges values of one size group
%args --quiet
10 a=2^100:b=5:swap a,b:print a;b
20 x%=3:y%=4:swap x%,y%:print x%;y%
30 dim e(2),f%(1):e(1)="str":swap e(1),a:print a;e(1)
40 f%(1)=9:swap f%(1),x%:print f%(1);x%
50 p#=1:q#=2^70:swap p#,q#:print p#;q#
60 swap a,a:print a
run
10 a=1:b%=2:swap a,b%
run
10 a=1:b#=2:swap a,b#
run
10 swap a
run
---
 5  1267650600228229401496703205376 
 4  3 
str 5 
 4  9 
 1180591620717411303424  1 
str
Type mismatch in 10 
Type mismatch in 10 
Syntax error in 10 

=== reduce leaves a fraction in lowest terms with a positive denominator
%args --quiet
10 a=6:b=-4:reduce a,b:print a;b
20 a=5:b=0:reduce a,b:print a;b
30 a=-5:b=0:reduce a,b:print a;b
40 a=0:b=-5:reduce a,b:print a;b
50 a=0:b=0:reduce a,b:print a;b
60 a%=-12:b%=18:reduce a%,b%:print a%;b%
70 a=2^100*3:b=2^98*9:reduce a,b:print a;b
80 dim r(1):r(0)=14:r(1)=21:reduce r(0),r(1):print r(0);r(1)
run
10 a=1.5:b=2:reduce a,b
run
10 a=1:b="x":reduce a,b
run
---
-3  2 
 1  0 
 1  0 
 0  1 
 0  0 
-2  3 
 4  3 
 2  3 
Illegal parameter in 10 
Illegal parameter in 10 

=== sums, products and comparisons at word boundaries
%args --quiet
10 a=2^47:b=a+a:print b
20 c=46341:d=c*c:print d
30 e=2^31:f=e*e:print f
40 g=-65536:h=g-1:print h;g<h;g>h;g=g
50 dim q(2):q(1)=2^40:q(2)=q(1)+q(1):print q(2)
60 r%=-32767:s%=r%+32767:print s%;r%-0
run
---
 281474976710656 
 2147488281 
 4611686018427387904 
-65537  0  1  1 
 2199023255552 
 0 -32767 

=== a direct line that is never bound (list and the commands on the canonical text) reads its names as entries, every statement alike
%args --quiet
list : zz=5 : print zz
%# list : a<DF>%=7 : print a<DF>% : the name bytes as an entry index reach past 64 KB of the table and wrap
%keys 6c 69 73 74 20 3a 20 61 df 25 3d 37 20 3a 20 70 72 69 6e 74 20 61 df 25 0a
---
 5 
 7 
