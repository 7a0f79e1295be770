# Cross-references and renaming: vlist, vxref and xref (and lvlist, lvxref,
# lxref to the printer as well), and vchg renaming a variable throughout
# the program.

=== vlist: each variable once, by class, then name length, then name
%args --quiet
10 a=1:b%=2:c(1)=3:a=a+1
20 zz=1:abc=2:ABC=b:q#(2)=x#:r%(1)=0
30 B=1
vlist
vlist 10
vlist 20-30
vlist -10
---
B% , R%() , A , B , Zz , Abc , C() , X# , Q#() , 
B% , A , C() , 
R%() , B , Zz , Abc , X# , Q#() , 
B% , A , C() , 

=== vxref lists the lines of every occurrence, padded to a column of eight
%args --quiet
10 a=1:b%=a+a
20 print a;longername1;b%
30 longername1=a
vxref a
vxref
---

A           10 ,    10 ,    10 ,    20 ,    30 ,

B%          10 ,    20 ,
A           10 ,    10 ,    10 ,    20 ,    30 ,
Longername1         20 ,    30 ,

=== xref: the places that jump to each line, and the references of a label a line begins with
%args --quiet
10 goto 100
20 if a then 100 else 30
30 gosub *sub:restore 100:restore #1
50 gosub 100
60 list 100
100 *sub:print "s":return
110 fn *sq(x)=x*x
120 print fn sq(2),.sq(3):gosub 30
xref 100
xref
---

    100 :    10 ,    20 ,    30 ,    50 ,
*Sub
 (  100):    30 ,

     30 :    20 ,   120 ,
    100 :    10 ,    20 ,    30 ,    50 ,
*Sub
 (  100):    30 ,
*Sq
 (  110):   120 ,   120 ,

=== the printer forms list on the screen and the printer
10 a=1:goto 10
lvlist
lxref
lvxref a
print "screen"
---
10 a=1:goto 10
lvlist
A , 
OK 
lxref

     10 :    10 ,
OK 
lvxref a

A           10 ,
OK 
print "screen"
screen
OK 
%expect-file-crlf printer.out
A , 

     10 :    10 ,

A           10 ,
%end

=== vchg renames one variable, not the names it begins, and clears the variables
%args --quiet
10 x=5:xy=6:x%=7:dim x(1):x(1)=8
20 print x;xy;x%;x(1)
run
vchg x, total
list
print total;xy
run
---
 5  6  7  8 
   10   Total=5:Xy=6:X%=7:dim X(1):X(1)=8
   20   print Total;Xy;X%;X(1)
 0  0 
 5  6  7  8 

=== vchg from a line on, with to; a longer or a shorter name moves the lines after it
%args --quiet
10 a=1
20 a=a+1:goto 40
30 print "skipped"
40 print a
vchg 20, a to aaaaaaaaaaaaaaaa
list
vchg aaaaaaaaaaaaaaaa, b
vchg 10, a, c
list
run
---
   10   A=1
   20   Aaaaaaaaaaaaaaaa=Aaaaaaaaaaaaaaaa+1:goto 40
   30   print "skipped"
   40   print Aaaaaaaaaaaaaaaa
   10   C=1
   20   B=B+1:goto 40
   30   print "skipped"
   40   print B
 1 

=== vchg needs two variables of one kind, simple or array
%args --quiet
10 a=1:dim b(2)
vchg a, b()
vchg b(), a#
vchg a b
vchg a, 5
vchg 1, 2
vchg a
vchg a, c()
vchg a, c%, d
vchg q, r
list
---
Type mismatch 
Type mismatch 
Syntax error 
Syntax error 
Syntax error 
Syntax error 
Type mismatch 
Syntax error 
   10   A=1:dim B(2)
