# Errors of the statements and loops in direct mode: no line number, the
# four kept errors leave a stopped program resumable, all others reset the
# run state.

=== a mistyped command after a break inside a loop is kept: cont resumes the loop
10 for i=1 to 3
20 print i
30 if i=2 then stop
40 next
run
pirnt i
cont
---
10 for i=1 to 3
20 print i
30 if i=2 then stop
40 next
run
 1 
 2 
Break in 30
pirnt i
Syntax error 
cont
 3 
OK 

=== an error that is not kept clears the loop and the continuation
10 for i=1 to 3
20 if i=2 then stop
30 next
run
a%=32767:inc a%
cont
next
---
10 for i=1 to 3
20 if i=2 then stop
30 next
run
Break in 20
a%=32767:inc a%
Overflow 
cont
Cannot do 
next
No for(next) 

=== errors of direct lines carry no line number
next
while 1
reduce a
swap a%,b
---
next
No for(next) 
while 1
No while(wend) 
reduce a
Syntax error 
swap a%,b
Type mismatch 

=== loops and block statements run in a direct line
for i=1 to 3:print i;:next:print
i=0:while i<2:inc i:wend:print i
repeat:dec i:until i=0:if i then print "no" else print "zero"
---
for i=1 to 3:print i;:next:print
 1  2  3 
OK 
i=0:while i<2:inc i:wend:print i
 2 
OK 
repeat:dec i:until i=0:if i then print "no" else print "zero"
zero
OK 
