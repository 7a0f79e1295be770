# list and llist: the range forms, the canonical text, the printer routing.

=== every range form: all, one line, from, up to, between
10 print 1
20 print 2
30 print 3
40 print 4
list
list 20
list 30-
list -20
list 20-30
---
10 print 1
20 print 2
30 print 3
40 print 4
list
   10   print 1
   20   print 2
   30   print 3
   40   print 4
OK 
list 20
   20   print 2
OK 
list 30-
   30   print 3
   40   print 4
OK 
list -20
   10   print 1
   20   print 2
OK 
list 20-30
   20   print 2
   30   print 3
OK 

=== bounds between lines, a missing line, a reversed range, an expression after the dash
10 print 1
20 print 2
30 print 3
list 15-25
list 15
list 30-10
list -2*10
list 25-99999-99900
---
10 print 1
20 print 2
30 print 3
list 15-25
   20   print 2
OK 
list 15
OK 
list 30-10
OK 
list -2*10
   10   print 1
   20   print 2
OK 
list 25-99999-99900
   30   print 3
OK 

=== bounds that are not line numbers are refused before anything is listed
10 print 1
list 10 20
list 10,20
list -"a"
list -70000
list -1.5
list a
---
10 print 1
list 10 20
Syntax error 
list 10,20
Syntax error 
list -"a"
Syntax error 
list -70000
Syntax error 
list -1.5
Syntax error 
list a
Syntax error 

=== a label that begins no line is undefined
10 print 1
list *nowhere
list 10-fn nowhere
---
10 print 1
list *nowhere
Undefined line number/label 
list 10-fn nowhere
Undefined line number/label 

=== a label stands for the number of the line it begins
10 print 1
20 *sub:print 2
30 fn *sq(x)=x*x
40 print 4
list *sub
list fn sub-40
list -fn sq
list *Sub-
---
10 print 1
20 *sub:print 2
30 fn *sq(x)=x*x
40 print 4
list *sub
   20   *Sub:print 2
OK 
list fn sub-40
   20   *Sub:print 2
   30   fnSq(X)=X*X
   40   print 4
OK 
list -fn sq
   10   print 1
   20   *Sub:print 2
   30   fnSq(X)=X*X
OK 
list *Sub-
   20   *Sub:print 2
   30   fnSq(X)=X*X
   40   print 4
OK 

=== the empty program lists nothing
list
list 10-20
---
list
OK 
list 10-20
OK 

=== canonical listing of typed lines
10 PRINT A;B
20 ? "a"
30      x=y mod 3
40 ' note
50 A=0xff:B=0x0
list
---
10 PRINT A;B
20 ? "a"
30      x=y mod 3
40 ' note
50 A=0xff:B=0x0
list
   10   print A;B
   20   print "a"
   30      X=Y@3
   40   ' note
   50   A=0xff:B=0x0
OK 

=== after a run the names come from the variable table, first spelling first
10 Abc=1
20 ABC=ABC+1
run
list
---
10 Abc=1
20 ABC=ABC+1
run
OK 
list
   10   Abc=1
   20   Abc=Abc+1
OK 

=== list in a program lists and goes on with the next statement
10 print "before"
20 list 10:print "after"
run
---
10 print "before"
20 list 10:print "after"
run
before
   10   print "before"
after
OK 

=== llist sends the lines to the screen and the printer
10 print 1
20 print "two"
llist
print "screen only"
---
10 print 1
20 print "two"
llist
   10   print 1
   20   print "two"
OK 
print "screen only"
screen only
OK 
%expect-file-crlf printer.out
   10   print 1
   20   print "two"
%end
