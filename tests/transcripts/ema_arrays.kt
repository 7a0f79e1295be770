# Arrays in expanded memory: useema, emaword, dim ema(, ema( as a value and
# as a target, inc/dec/clr/swap on elements, local arrays in routines, the
# limits and messages, and the page frame that programs can peek into.

=== emaword shows the capacity S/2 - 1 of an element of w words
%args --quiet
for w=1 to 9:emaword w:next
emaword 255:emaword 256:emaword 511:emaword 512:emaword 540
emaword 100
emaword -100:emaword *:emaword
---
EMA element size is 1
EMA element size is 3
EMA element size is 3
EMA element size is 7
EMA element size is 7
EMA element size is 7
EMA element size is 7
EMA element size is 15
EMA element size is 15
EMA element size is 255
EMA element size is 511
EMA element size is 511
EMA element size is 511
EMA element size is 511
EMA element size is 127

=== emaword takes a one-word integer of magnitude 1 to 540
%args --quiet
emaword 0
emaword 541
emaword -541
emaword 1.5
emaword "x"
emaword 65536
---
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 

=== an element holds a value of up to S/2 - 1 words; nothing longer is written
%args --quiet
dim ema(2):ema(0)=2^(16*511-1):print ema(0)=2^(16*511-1)
ema(1)=5:ema(1)=2^(16*511)
print ema(1)
emaword -7:dim ema(2):ema(1)=2^111:ema(2)=2^112
print ema(1)=2^111;ema(2)
emaword -1:dim ema(3):ema(0)=65535:ema(1)="ab":ema(2)=65536
ema(3)="abc"
print ema(0);ema(1);ema(2);ema(3)
---
 1 
Overflow 
 5 
Overflow 
 1  0 
Overflow 
Overflow 
 65535 ab 0  0 

=== the element size follows the long-variable word count when expanded memory is prepared
%args --quiet
word -100:useema:word -540:dim ema(1):ema(0)=2^(16*127-1):ema(1)=2^(16*127)
emaword *:dim ema(0):ema(0)=2^(16*511-1):print ema(0)=2^(16*511-1)
---
Overflow 
 1 

=== elements of one- and two-index arrays, freshly defined as 0
%args --quiet
dim ema(3; 10, 20):ema(3; 10, 20) = 5:print ema(3; 10, 20);ema(3;0,0);ema(3;9,19)
print ema(3; 11, 0)
print ema(3; 5)
dim ema(7):ema(7)=1//3:ema(0)=-2:print ema(0;7);ema(0);ema(0;7,0)
print ema(7,1)
---
 5  0  0 
Illegal parameter 
Illegal parameter 
 1//3 -2  1//3 
Illegal parameter 

=== an array not defined, and arrays after emaword, are undefined
%args --quiet
print ema(0)
useema:print ema(0)
dim ema(2;5):ema(2;5)=1:emaword
print ema(2;5)
dim ema(2;5):print ema(2;5)
---
Undefined array/variable 
Undefined array/variable 
Undefined array/variable 
 0 

=== array numbers 0 to 15, bounds and indices are one-word integers
%args --quiet
dim ema(15;0):print ema(15;0)
dim ema(16;0)
print ema(16;0)
dim ema(3;65535)
dim ema(3;1,65535)
dim ema(3;-1)
dim ema(3;1.5)
dim ema(3;1
dim ema(3;1,2,3)
dim ema(3;2):dim ema(3;2)
print ema(3;-1)
print ema(3;3)
print ema(3;0,0)
print ema(3;1,1)
print ema(3;1,0,0)
print ema(3;1
---
 0 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Array already defined 
Illegal parameter 
Illegal parameter 
 0 
Illegal parameter 
Syntax error 
Syntax error 

=== an index is any expression whose value is a one-word integer, in a program or typed
%args --quiet
10 dim ema(3):dim ema(1;3,2):for k=0 to 3:ema(k)=10+k:next
20 i%=3:n%=-3:i=3:m=-1:w=65536:x=2^100:y#=3
30 print ema(i%);ema(y#);ema(i);ema(3);ema(0);ema(-n%);ema((i));ema(i-2);ema(i*2^70\2^70)
40 print ema(i or 0);ema(2+1);ema(i%,0);ema(1;i,2)+ema(1;2,i-1)
50 ema(1;i,i-1)=5:ema(1;2,2)=ema(1;i,2)+1:ema(ema(1;0,0))=1:print ema(1;3,2);ema(1;2,2);ema(0)
run
print ema(n%)
print ema(m)
print ema(w)
print ema(x)
print ema((x))
print ema(1//2)
print ema(2/1)
print ema(3.0)
print ema(1#i)
print ema(i-4)
print ema(4)
print ema(1;i,3)
print ema(1;i)
ema(i,1)=0
print ema(i
---
 13  13  13  13  10  13  13  11  13 
 11  13  13  0 
 5  6  1 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Illegal parameter 
Syntax error 

=== reading an index takes an operator-stack byte, even for a lone variable
%args --quiet
dim ema(3):ema(3)=7:i=3
print (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((ema(i))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
print (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((ema(3;i))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
print ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((ema(i)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
print ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((ema(3)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))
---
 7 
Undefined array/variable 
Calculation stack full 
Calculation stack full 

=== the arrays share the memory of the EMS handle; a failed dim leaves nothing behind
%args --quiet --ems=1024
dim ema(1023)
dim ema(1;0)
print ema(1;0)
ema(1023)=9:print ema(1023)
emaword:dim ema(1;1023):print ema(1;1023)
---
ema area full/illegal 
Undefined array/variable 
 9 
 0 

=== an array may not reach past bank 0x0800, and its size does not wrap at 32 bits
%args --quiet
dim ema(5;2047,64)
dim ema(5;2047,2048)
print ema(5;0,0)
---
ema area full/illegal 
ema area full/illegal 
Undefined array/variable 

=== without an EMS driver the statement prints the driver message and the program stops
%args --quiet --ems=0
10 print 1:dim ema(5):print 2
run
print 3
useema
emaword 10
print ema(0)
---
 1 
EMS driver is not ready.
 3 
EMS driver is not ready.
EMS driver is not ready.
Undefined array/variable 

=== the page frame at segment 0xD000 shows the bank of the element used last
%args --quiet
dim ema(1;3):dim ema(2;200):defseg=0xd000
ema(1;1)=258:print peekw(1024);peek(1026);peek(1027)
poke 1026,5:print ema(1;1)
ema(2;100)=7:print peekw(40960);peekw(40962)
print ema(1;1);peekw(1026);ema(2;100)
---
 1  2  1 
 261 
 1  7 
 261  261  7 

=== inc, dec and clr take elements among variables; the compound forms read and write back
%args --quiet
10 dim ema(5):a=7:ema(2)=2^70:b%=3
20 inc a, ema(2), b%:dec ema(1), ema(1):print a;ema(2)-2^70;b%;ema(1)
30 clr a, ema(2):print a;ema(2)
40 ema(1)+=5:ema(3)="ab":ema(3)+="cd":ema(4)=6:ema(4)*=ema(1):ema(5)=10:ema(5)@=ema(1)
50 print ema(1);ema(3);ema(4);ema(5)
run
ema(3)=1//3:inc ema(3)
ema(3)="x":dec ema(3)
ema(0)=2^(16*511)-1:inc ema(0)
print ema(0)=2^(16*511)-1
ema(0)=0:dec ema(0):print ema(0)
ema(0)=2^16:dec ema(0):print ema(0)
---
 8  1  4 -2 
 0  0 
 3 abcd 18  1 
Illegal parameter 
Illegal parameter 
Overflow 
 1 
-1 
 65535 

=== swap exchanges two elements, also of arrays megabytes apart; other operands do not match
%args --quiet
dim ema(0;3000):dim ema(9;5000):ema(0;1)="near":ema(9;4999)=2^500:a=1
swap ema(0;1), ema(9;4999):print ema(0;1)=2^500;ema(9;4999)
swap ema(9;4999), ema(9;4999):print ema(9;4999)
swap ema(0;1), a
swap a, ema(0;1)
swap ema(0;2), x%
---
 1 near
near
Type mismatch 
Type mismatch 
Type mismatch 

=== local ema( arrays in a routine header are given back at return
%args --quiet
10 dim ema(3):ema(3)=33:dim ema(4;1):ema(4;1)=41
20 print fn f(3);ema(3);ema(4;1)
30 end
40 *f(n)
50 dim ema(9), ema(4;2,2)
60 ema(9)=n:ema(4;2,2)=10*n
70 if n=0 then return(0)
80 =ema(9)+ema(4;2,2)+fn f(n-1)+ema(9)
run
---
 72  33  41 

=== the memory of local arrays is free again after the return
%args --quiet --ems=1024
10 for k=1 to 40:gosub *g:next:print "done"
20 end
30 *g
40 dim ema(1;1000)
50 ema(1;1000)=k:return
run
---
done

=== dim in a routine's body cannot do, also for ema(
%args --quiet
10 gosub *h
20 end
30 *h
40 print 1
50 dim ema(3)
60 return
run
---
 1 
Cannot do in 50 

=== clearing the variables releases the arrays
%args --quiet
dim ema(1;3):ema(1;1)=5
new
print ema(1;1)
dim ema(1;3):ema(1;1)=5
10 print 1
run
print ema(1;1)
---
Undefined array/variable 
 1 
Undefined array/variable 

=== read, erase, block and neg take no ema( element
%args --quiet
10 data 5
20 dim ema(4):read ema(1)
run
erase ema(0)
block ema(0;*)=1
neg ema(0)
ema(0)+1
---
Syntax error in 20 
Syntax error 
Syntax error 
Syntax error 
Syntax error 

=== --ems takes a size in KB up to 131072
%args --ems=131073
%raw
---
%exit 2
