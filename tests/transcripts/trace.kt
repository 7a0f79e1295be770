# Line tracing: tron prints "$" and the line number before every line the
# program runs; tron stop lists each line and waits at the step prompt.

=== tron prints each traced line number, right-aligned, before its output
10 x=1
20 print x
30 x=x+1:print x
tron
run
troff
run
---
10 x=1
20 print x
30 x=x+1:print x
tron
OK 
run
$   10  $   20   1 
$   30   2 
OK 
troff
OK 
run
 1 
 2 
OK 

=== typing a program line switches tracing off
10 print 5
tron
20 end
run
---
10 print 5
tron
OK 
20 end
run
 5 
OK 

=== tron stop lists the line and Enter executes it
10 x=7
20 print x
tron stop
run


---
10 x=7
20 print x
tron stop
OK 
run
$   10   X=7

$   20   print X

 7 
OK 

=== at the step prompt a direct command runs and the step prompt returns
10 x=7
20 print x
tron stop
run
print x*2

---
10 x=7
20 print x
tron stop
OK 
run
$   10   X=7
print x*2
 0 

$   20   print X

=== lines typed at the step prompt come back to it; cont and run go on from there, and the end prompts once
10 print 1
20 print 2
tron stop
run
print 7
print 8
cont
run

print 9

---
10 print 1
20 print 2
tron stop
OK 
run
$   10   print 1
print 7
 7 
print 8
 8 
cont
 1 
$   20   print 2
run
$   10   print 1

 1 
$   20   print 2
print 9
 9 

 2 
OK 

=== at a step prompt inside a function called from an expression, a typed return is refused
10 print .f(1)
20 print "after"
30 end
40 *f(x)
50 y=x
60 = y+1
tron stop
run


= 7
---
10 print .f(1)
20 print "after"
30 end
40 *f(x)
50 y=x
60 = y+1
tron stop
OK 
run
$   10   print fnF(1)

$   50   Y=X

$   60  =Y+1
= 7
Cannot do 
OK 
