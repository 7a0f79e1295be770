# Jump targets after then and else, and for frames left behind by goto.
# These need goto and the jump targets (exec/jumps): rename to .kt once
# they are built.

=== if ... then N else M jumps to either line
%args --quiet
10 for k=0 to 1
20 if k then 100 else 200
30 print "never"
100 print "then";k:goto 300
200 print "else";k
300 next
run
---
else 0 
then 1 

=== a false condition with else and a line number jumps there; then alone jumps too
%args --quiet
10 if 0 then print "no" else 40
20 print "never"
40 then 60
50 print "never"
60 print "sixty"
run
---
sixty

=== labels as targets of then and else
%args --quiet
10 if 1 then *yes else *no
20 *no print "no"
30 *yes print "yes"
run
---
yes

=== a missing target is reported at the if
%args --quiet
10 if 1 then 99
run
---
Undefined line number/label in 10 

=== a for loop left with goto and re-entered 30 times fills the ForStack
%args --quiet
10 inc n:for i=1 to 5
20 goto 10
run
print n
10 for i=1 to 5
20 inc m:if m<100 then cancel for:goto 10
30 print m
run
---
Loop too complicated/illegal in 10 
 31 
 100 
