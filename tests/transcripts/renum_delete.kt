# delete and renum: ranges of lines removed, lines renumbered with every
# line reference carried along, and the refusals that leave the program as
# it was.

=== renum gives 10, 20, 30, ... and every kind of reference follows its line
%args --quiet
5 restore 9
7 read x:print x:gosub 11
8 if x=1 then 13 else 15
9 data 1
11 print "sub":return
13 on error goto 17:print 1/0
15 print "never"
17 print "trapped":goto 19
19 end
run
renum
list
run
---
 1 
sub
trapped
   10   restore 40
   20   read X:print X:gosub 50
   30   if X=1 then 60 else 70
   40   data 1
   50   print "sub":return
   60   on error goto 80:print 1/0
   70   print "never"
   80   print "trapped":goto 90
   90   end
 1 
sub
trapped

=== references of the file form, of commands and labels are left as they are
%args --quiet
5 restore #1:list 7:run 7
7 goto *here:gosub *here
9 *here:if 0 then 5
renum 100
list
---
  100   restore #1:list 7:run 7
  110   goto *Here:gosub *Here
  120   *Here:if 0 then 100

=== renum new, old renumbers from old on; a new number not above the line before is refused
%args --quiet
100 goto 200
150 gosub 300
200 print "a"
300 return
renum 1000, 200
list
renum 100, 1000
renum 1500, 3000
list
---
  100   goto 1000
  150   gosub 1010
 1000   print "a"
 1010   return
Cannot do 
Cannot do 
  100   goto 1000
  150   gosub 1010
 1000   print "a"
 1010   return

=== a reference to a missing line refuses renum, naming the line that holds it
%args --quiet
10 print 1
20 goto 999
30 gosub 10
renum 5
list
renum 100,25
list 30
---
Undefined line number/label in 20 
   10   print 1
   20   goto 999
   30   gosub 10
Undefined line number/label in 20 
   30   gosub 10

=== goto, gosub and restore need a line or a label, then and else do not
%args --quiet
10 restore
20 print
renum
10 if 1 then print 1 else print 2
renum
list
---
Undefined line number/label in 10 
   10   if 1 then print 1 else print 2
   20   print

=== the last new number may not pass 65535; the arguments are line-number literals
%args --quiet
10 print
20 print
renum 65520
renum 65525, 20
list
renum x
renum 10,
renum 10 20
renum ,11
renum 15,11
list
---
Cannot do 
   10   print
65525   print
Syntax error 
Syntax error 
Syntax error 
Cannot do 
   10   print
   15   print

=== renumbered programs save and load with their references
10 gosub 30
20 end
30 print "sub";: goto 40
40 return
renum 100, 10
save "r"
asave "t"
new
load "r"
run
load "t"
list
---
10 gosub 30
20 end
30 print "sub";: goto 40
40 return
renum 100, 10
OK 
save "r"
OK 
asave "t"
OK 
new
OK 
load "r"
OK 
run
sub
OK 
load "t"
OK 
list
  100   gosub 120
  110   end
  120   print "sub";:goto 130
  130   return
OK 
%expect-file-crlf t.KM
  100   gosub 120
  110   end
  120   print "sub";:goto 130
  130   return
%end

=== delete takes the range forms of list and removes whole lines
%args --quiet
10 print 10
50 print 50
100 print 100
150 *mid:print 150
200 print 200
300 print 300
delete 100-200
list
delete 150
delete -50
list
10 print 10
delete fn nothing
delete
delete 300-
list
run
---
   10   print 10
   50   print 50
  300   print 300
Syntax error 
  300   print 300
Undefined line number/label 
Syntax error 
   10   print 10
 10 

=== delete by a label (written after fn), with the prompt; cont is impossible afterwards
10 print "a":stop
20 *sub:print "b"
30 print "c"
run
delete fn sub
cont
list
---
10 print "a":stop
20 *sub:print "b"
30 print "c"
run
a
Break in 10
delete fn sub
OK 
cont
Cannot do 
list
   10   print "a":stop
   30   print "c"
OK 
