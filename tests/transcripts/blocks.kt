# Array blocks: regions of short, long and extra-long arrays filled, copied,
# combined, cleared, negated and exchanged, element by element in row-major
# order, and the errors of regions and element values.

=== a fill sets every element of the region, a fill with 0 clears it
%args --quiet
10 dim a%(10)
20 block a%(*)=7:gosub 100
30 block a%(2..4)=0:gosub 100
40 block a%(9..10)=-5:block a%(0)=32767:gosub 100
50 end
100 for i=0 to 10:print a%(i);:next:print:return
run
---
 7  7  7  7  7  7  7  7  7  7  7 
 7  7  0  0  0  7  7  7  7  7  7 
 32767  7  0  0  0  7  7  7  7 -5 -5 

=== a copy pairs the elements in row-major order, whatever the shapes
%args --quiet
10 dim b(3,3),r#(1,1,1)
20 for i=0 to 3:for j=0 to 3:b(i,j)=10*i+j:next:next
30 block b(1,*)=block b(*,2)
40 for i=0 to 3:for j=0 to 3:print b(i,j);:next:print:next
50 block r#(*,*,*)=block b(2..3,*)
60 print r#(0,0,0);r#(0,0,1);r#(0,1,0);r#(0,1,1);r#(1,0,0);r#(1,0,1);r#(1,1,0);r#(1,1,1)
run
---
 0  1  2  3 
 2  12  22  32 
 20  21  22  23 
 30  31  32  33 
 20  21  22  23  30  31  32  33 

=== overlapping regions of one array see the elements already written
%args --quiet
10 dim a%(10),c%(10)
20 for i=0 to 10:a%(i)=i:c%(i)=i:next
30 block a%(1..10)=block a%(0..9)
40 block c%(0..9)=block c%(1..10)
50 for i=0 to 10:print a%(i);:next:print
60 for i=0 to 10:print c%(i);:next:print
70 for i=0 to 10:a%(i)=i:next
80 block a%(0..9)*=block a%(1..10):for i=0 to 10:print a%(i);:next:print
90 block a%(*)+=1:for i=0 to 10:print a%(i);:next:print
run
---
 0  0  0  0  0  0  0  0  0  0  0 
 1  2  3  4  5  6  7  8  9  10  10 
 0  2  6  12  20  30  42  56  72  90  10 
 1  3  7  13  21  31  43  57  73  91  11 

=== regions of different sizes: the common elements first, then the error
%args --quiet
10 dim a%(5),c%(5)
20 for i=0 to 5:c%(i)=i+1:a%(i)=-1:next
30 block a%(0..5)=block c%(0..4)
run
for i=0 to 5:print a%(i);:next:print
swap block a%(0..1),c%(3..5)
for i=0 to 5:print a%(i);:next:print
block a%(*)+=block c%(0..1)
print a%(0);a%(1);a%(2)
---
Different members of blocks in 30 
 1  2  3  4  5 -1 
Different members of blocks 
 4  5  3  4  5 -1 
Different members of blocks 
 5  7  3 

=== what a short element holds: fills, copies and results that do not fit
%args --quiet
10 dim a%(3),l(3)
20 l(0)=40000:l(1)=-32767:l(2)=7//2:l(3)="x"
run
block a%(*)=40000
block a%(*)=1.5
block a%(*)=1//2
block a%(*)="s"
block a%(*)=2+#i
block a%(1..2)=block l(1..2)
print a%(0);a%(1);a%(2)
block a%(*)=block l(*)
block a%(3)=block l(3)
block a%(*)=0:block a%(*)+=l(1)
print a%(0);a%(3)
block a%(*)=10:block a%(*)/=5
block a%(*)=7:block a%(*)\=2:print a%(0):block a%(*)@=2:print a%(0)
block a%(*)=-7:block a%(*)@=2:print a%(1):block a%(*)=9:block a%(*)//=3:print a%(2)
---
Overflow 
Must be integer 
Overflow 
Overflow 
Overflow 
Overflow 
 0 -32767  0 
Overflow 
Overflow 
-32767 -32767 
Overflow 
 3 
 1 
 1 
 3 

=== elements processed before an error keep their new values
%args --quiet
10 dim a%(10)
20 for i=0 to 10:a%(i)=3000*i:next
30 block a%(*)+=10000
run
for i=0 to 10:print a%(i);:next:print
---
Overflow in 30 
 10000  13000  16000  19000  22000  25000  28000  31000  24000  27000  30000 

=== long elements hold any value up to W words; extra-long ones up to 540
%args --quiet
10 word 8
20 dim l(2),x#(2),s%(2)
30 block l(*)=2^127:block x#(*)=2^200:print l(1)=2^127;x#(2)=2^200
40 block l(*)+=block x#(*)
run
print l(0)=2^127;l(1)=2^127
block s%(*)=-3:block l(*)=block s%(*):print l(0);l(1)
block l(*)*=2^120:print l(2)=-3*2^120
block l(*)=1//3:block l(*)+=1//6:print l(0)
block l(*)="ab":block l(1..2)+="c":print l(0);" ";l(1)
block l(*)=0:print l(2)
---
Words for long variables 8 (Words for internal calculation 540)
 1  1 
Overflow in 40 
 1  1 
-3 -3 
 1 
 1//2 
ab abc
 0 

=== sums at the capacity of long elements: what does not fit leaves the next element alone
%args --quiet
10 word 8
20 dim l(2)
run
block l(*)=2^128-1:block l(1)=5:block l(0)+=1
print l(0)=2^128-1;l(1)
block l(0)-=-1
block l(0)+=-1:print l(0)=2^128-2;l(1)
block l(*)=2^127:block l(0..1)+=2^127-1:print l(0)=2^128-1;l(1)=2^128-1;l(2)=2^127
block l(0)-=2^128-1:block l(1)=-(2^128-1):block l(1)-=-(2^128-1):print l(0);l(1)
---
Words for long variables 8 (Words for internal calculation 540)
Overflow 
 1  5 
Overflow 
 1  5 
 1  1  1 
 0  0 

=== clr block and neg block inside their lists
%args --quiet
10 dim a%(3),q(2)
20 for i=0 to 3:a%(i)=i-1:next:q(0)=1//2:q(1)=1.5:q(2)=3-#i
30 x=5:neg x,block a%(*),block q(*):print x;a%(0);a%(1);a%(2);q(0);q(1);q(2)
40 clr x,block a%(1..2),y:print x;a%(0);a%(1);a%(2);a%(3)
50 clr block q(*):print q(0);q(1);q(2)
60 q(0)="s":neg block q(0)
run
---
-5  1  0 -1 -1//2 -1.5 -3+#i 
 0  1  0  0 -2 
 0  0  0 
Illegal parameter in 60 

=== swap block exchanges elements of one element size
%args --quiet
10 dim a%(3),b%(1,1),l(3),m(3)
20 for i=0 to 3:a%(i)=i:l(i)=2^(100+i):m(i)=i:next
30 swap block a%(*),block b%(*,*):print a%(0);a%(3);b%(0,0);b%(1,1)
40 swap block l(1..2),m(1..2):print l(1)=1;m(2)=2^102;m(0)
50 swap block a%(*),l(*)
run
---
 0  0  0  3 
 1  1  0 
Type mismatch in 50 

=== the expression is evaluated once; a block inside a block is refused
%args --quiet
10 dim a%(5)
20 block a%(*)=fn g:print a%(0);a%(5);n
30 block a%(fn h(1)..5)=1
40 end
100 *g:inc n:return(n)
110 *h(x):block a%(*)=2:return(x)
run
block a%(*)=3:print a%(0)
---
 1  1  1 
Block cannot be nested in 110 
 3 

=== region errors
%args --quiet
10 dim a%(10),b(3,3)
run
block a%(11)=1
block a%(3..2)=1
block a%(-1)=1
block a%(1.5)=1
block a%(65536)=1
block a%(1,2)=1
block b(1)=1
block b(1,2=1
block a%=1
block z=1
block u(1)=1
block a%(*) ^= 2
block a%(*) 1
block
---
Illegal array index 
Illegal array index 
Illegal array index 
Illegal array index 
Illegal array index 
Syntax error 
Illegal array index 
Illegal array index 
Syntax error 
Syntax error 
Undefined array/variable 
Syntax error 
Syntax error 
Syntax error 
