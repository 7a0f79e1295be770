# for/next/cancel for, while/wend, repeat/until, loop/endloop and jump:
# pass counts fixed at the start, zero-pass loops, the 30-frame limit, and
# the errors of each with the line they occur in.

=== for runs its body the number of passes fixed at the start
%args --quiet
10 for i=1 to 3:print i;:next:print
20 for i=5 to 5:print i;:next:print i
30 for i%=1 to 10 step 3:print i%;:next:print i%
40 for i=10 to 1 step -4:print i;:next:print i
50 for k%=-2 to 2:print k%;:next:print
60 for i=1 to 3:i=100:inc n:next:print n;i
run
---
 1  2  3 
 5  6 
 1  4  7  10  13 
 10  6  2 -2 
-2 -1  0  1  2 
 3  101 

=== a long control variable counts across word boundaries and through zero
%args --quiet
10 for i=2^32-2 to 2^32+1:print i;:next:print i
20 for i=2 to -2 step -1:print i;:next:print i
30 for i=-65537 to -65535:print i;:next:print i
run
---
 4294967294  4294967295  4294967296  4294967297  4294967298 
 2  1  0 -1 -2 -3 
-65537 -65536 -65535 -65534 

=== next steps a control variable the body made a real or a rational as a number
%args --quiet
10 for i=1 to 3:i=i-0.5:print i;:next:print i
20 for i=1 to 2:i=i//2:print i;:next:print i
run
10 for i=1 to 2:i="s":next
run
---
 0.5  1.0  1.5  2.5 
 1//2  3//4  7//4 
Illegal parameter in 10 

=== a for loop that makes no pass continues after its matching next
%args --quiet
10 for i=1 to 0:print "body":next:print "after";i
20 for i=1 to 0
30   for j=1 to 3:print "inner":next j
40   cancel for
50 next i
60 print "skipped";j
70 for i=3 to 5 step -1:print "no":next:print "down";i
run
---
after 1 
skipped 0 
down 3 

=== for loops nest on one line and across lines; next names the innermost
%args --quiet
10 for i=1 to 2
20   for j=1 to 2:print i;j;:next j
30 next i:print
run
---
 1  1  1  2  2  1  2  2 

=== the body of a for that ends its line starts on the next line
%args --quiet
10 for i=1 to 2
20 print i;
30 next:print
40 for i=1 to 2 print "x";:next:print
run
---
 1  2 
xx

=== the pass count must fit 32 bits and the distance three words
%args --quiet
10 for i=0 to 2^32-2:cancel for:print "2^32-1 passes"
20 for i=0 to 2*2^32 step 3:cancel for:print "three words under the step"
30 for i=0 to -2^46 step -32767:cancel for:print "negative step"
run
10 for i=0 to 2^32-1
run
10 for i=0 to 2^32
run
10 for i=0 to 2*2^32 step 2
run
10 for i=0 to 2^48 step 32767
run
---
2^32-1 passes
three words under the step
negative step
Overflow in 10 
Overflow in 10 
Overflow in 10 
Overflow in 10 

=== for refuses bad starts, limits, steps and control variables
%args --quiet
10 print "start"
20 for i=1 to 5 step 0
run
20 for i=1 to 5 step 0.5
run
20 for i=1 to 5 step 32768
run
20 for i=1 to 5 step -32768
run
20 for i=1.5 to 3
run
20 for i=1 to 2.5
run
20 for i="a" to "b"
run
20 for i=1//2 to 3
run
20 for i%=1.5 to 3
run
20 for i%=40000 to 3
run
20 for a(1)=1 to 3
run
20 for i#=1 to 3
run
20 for i 1 to 3
run
20 for i=1 3
run
---
start
Illegal parameter in 20 
start
Illegal parameter in 20 
start
Overflow in 20 
start
Overflow in 20 
start
Illegal parameter in 20 
start
Illegal parameter in 20 
start
Illegal parameter in 20 
start
Illegal parameter in 20 
start
Must be integer in 20 
start
Overflow in 20 
start
Syntax error in 20 
start
Syntax error in 20 
start
Syntax error in 20 
start
Syntax error in 20 

=== next and cancel for check their frames and variables
%args --quiet
10 next
run
10 for i=1 to 2:next j
run
10 for i=1 to 2:next i%
run
10 for i=1 to 0:print "zero"
run
10 for i=1 to 0:next j
run
10 for i=1 to 2:next i,j
run
10 for i%=32766 to 32767:print i%;:next
run
10 cancel for
run
10 for i=1 to 2:cancel
run
10 for i=1 to 2:cancel while
run
10 for i=1 to 2:for j=1 to 2:cancel for,for:print "both gone":next
run
---
No for(next) in 10 
Illegal next variable in 10 
Illegal next variable in 10 
No for(next) in 10 
Illegal next variable in 10 
Syntax error in 10 
 32766  32767 
Overflow in 10 
No for(next) in 10 
Syntax error in 10 
Syntax error in 10 
both gone
No for(next) in 10 

=== 30 for frames are allowed, the 31st is refused; cancel for frees them
%args --quiet
10 loop
20   inc n:for i=1 to 2
30 endloop
run
print n
10 n=0:loop
30   cancel for:if n=100 then print n:end
40 endloop
run
---
Loop too complicated/illegal in 20 
 31 
 100 

=== while tests before every pass; not inverts; the empty string is true
%args --quiet
10 while i<3:inc i:wend:print i
20 e=0:while not e:inc e:wend:print e
30 while 0:print "no":wend:print "done"
40 s="":while s:print "once":s=0:wend
run
---
 3 
 1 
done
once

=== while loops nest across lines
%args --quiet
10 while i<2
20   inc i:j=0
30   while j<2:inc j:print i;j;:wend
40 wend:print
run
---
 1  1  1  2  2  1  2  2 

=== wend runs the test of its while: an error there is the while line's
%args --quiet
10 i=5
20 while 10\i>1
30   i=i-1
40 wend
run
10 x=2^100:c=0
20 while x>1
30   x=x\3:c=c+1
40 wend:print c;x
run
---
Division by zero in 20 
 63  1 

=== repeat runs its body until the condition holds
%args --quiet
10 repeat:inc i:until i=3:print i
20 repeat:dec i:until not i:print i
30 repeat
40   repeat:inc j:until j@3=0
50   inc k
60 until k=2:print j;k
70 until 1:print "until alone, true"
run
---
 3 
 0 
 6  2 
until alone, true

=== loop is left with jump; jump continues after the next mark
%args --quiet
10 loop
20   inc i:if i>3 then jump
30   print i;
40 endloop
50 ** print "out";i
60 for k=1 to 2
70   jump:print "no"
80   print "no"
90   ** print k;
100 next:print
run
---
 1  2  3 out 4 
 1  2 

=== the partners of while, repeat and loop must exist
%args --quiet
10 while 1:print "x"
run
10 wend
run
10 repeat:print "x"
run
10 until 0
run
10 loop:print "x"
run
10 endloop
run
10 jump:print "x"
run
---
No while(wend) in 10 
No while(wend) in 10 
No repeat(until) in 10 
No repeat(until) in 10 
No corresponding loop(endloop) in 10 
No corresponding loop(endloop) in 10 
No corresponding mark in 10 
