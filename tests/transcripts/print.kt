# print and lprint: the text of each value type, separators and print zones,
# the final new line, using(, tab(, and the settings items word and point.

=== numbers carry a sign character and a trailing blank; strings nothing
print 1;2
print -5
print 0;-0;0.0
print "a";"b"
print 70000
---
print 1;2
 1  2 
OK 
print -5
-5 
OK 
print 0;-0;0.0
 0  0  0 
OK 
print "a";"b"
ab
OK 
print 70000
 70000 
OK 

=== reals: nineteen decimals at point 4, a final 9999 rounds up, zeros are stripped
print 1.5
print 0.1
print 2.0
print -0.75
print 0.333333333333333333333333
print 0.9999999999999999999999
print 12345678901234567890.25
---
print 1.5
 1.5 
OK 
print 0.1
 0.1 
OK 
print 2.0
 2.0 
OK 
print -0.75
-0.75 
OK 
print 0.333333333333333333333333
 0.3333333333333333333 
OK 
print 0.9999999999999999999999
 1.0 
OK 
print 12345678901234567890.25
 12345678901234567890.25 
OK 

=== complex numbers: the imaginary part signed, a magnitude of 1 without its digit
print #i
print -#i
print -2#i
print 1.5#i
---
print #i
 0+#i 
OK 
print -#i
 0-#i 
OK 
print -2#i
 0-2#i 
OK 
print 1.5#i
 0+1.5#i 
OK 

=== a comma goes to the next print zone of eight columns
print 1,2
print "abc",1
print "12345678",5
print ,,1
---
print 1,2
 1       2 
OK 
print "abc",1
abc      1 
OK 
print "12345678",5
12345678         5 
OK 
print ,,1
                 1 
OK 

=== a zone past the last column starts the next row
print "123456789012345678901234567890123456789012345678901234567890123456789012345",7
---
print "123456789012345678901234567890123456789012345678901234567890123456789012345",7
123456789012345678901234567890123456789012345678901234567890123456789012345
 7 
OK 

=== a trailing ; or , keeps the line open for the next print
10 print 1;
20 print 2,
30 print 3
40 print
50 print "end"
run
---
10 print 1;
20 print 2,
30 print 3
40 print
50 print "end"
run
 1  2    3 

end
OK 

=== the item list ends at a token that cannot start an item
print 1 print 2
print ;1
print 1 2
---
print 1 print 2
 1 
 2 
OK 
print ;1

Syntax error 
print 1 2
Syntax error 

=== using( sets the width and the fraction digits, rounding half up
print using(3,2),3.14159
print using(,3),2
print using(6,2),1;-0.125;0.5
print using(4),-1.5;"|"
print using(),7;"|"
print using(,),2.50
print using(3,2),"abc";1
---
print using(3,2),3.14159
  3.14
OK 
print using(,3),2
 2.000
OK 
print using(6,2),1;-0.125;0.5
     1.00    -0.13     0.50
OK 
print using(4),-1.5;"|"
  -1.5|
OK 
print using(),7;"|"
 7|
OK 
print using(,),2.50
 2.5
OK 
print using(3,2),"abc";1
abc  1.00
OK 

=== using( overflow marks, m = 1 counted as 2, m = 0 taken as 1
print using(1),12345
print using(0),12345
print using(0),5
print using(6,2),12345678
print using(5),-123456
---
print using(1),12345
 ?
OK 
print using(0),12345
 ?
OK 
print using(0),5
 5
OK 
print using(6,2),12345678
 ?----.--
OK 
print using(5),-123456
-?---
OK 

=== a rounding carry past the first digit
print using(5,1),9.96;using(5,1),-9.96
print using(,1),9.96
print using(4,1),-99.96
print using(2,1),-9.96
print using(,0),3.6
---
print using(5,1),9.96;using(5,1),-9.96
   10.0  -10.0
OK 
print using(,1),9.96
10.0
OK 
print using(4,1),-99.96
-100.0
OK 
print using(2,1),-9.96
-?.-
OK 
print using(,0),3.6
 4.
OK 

=== using( arguments: one-word integers up to 2720 in all, then ) and ,
print using(2721),1
print using(2000,721),1
print using(2000,720),1;"|"
print using(-1),1
print using(1.5),1
print using(3,2)1
print using(3,2
---
print using(2721),1
Illegal parameter 
print using(2000,721),1
Illegal parameter 
print using(2000,720),1;"|"
%# 1,999 blanks and the 1, 720 zeros: one line of 2,722 characters
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               1.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000|
OK 
print using(-1),1
Illegal parameter 
print using(1.5),1
Illegal parameter 
print using(3,2)1
Syntax error 
print using(3,2
Syntax error 

=== tab( moves to a column of the row, or of the next row when already past it
print tab(10);"x"
print "abcdef";tab(3);"x"
print 1;tab(8);2
print tab(0);"z"
print tab(200);"y"
print tab(-1)
---
print tab(10);"x"
          x
OK 
print "abcdef";tab(3);"x"
abcdef
   x
OK 
print 1;tab(8);2
 1       2 
OK 
print tab(0);"z"
z
OK 
print tab(200);"y"
                                                                               y
OK 
print tab(-1)
Illegal parameter 

=== word and point print the settings lines
print word
print point;"|"
---
print word
Words for long variables 540 (Words for internal calculation 540)

OK 
print point;"|"
Words for fractionals 4 (Decimals for display 19)
|
OK 

=== print # is the data-file form: a number not opened for output
print #1,2
---
print #1,2
Not yet opened 

=== lprint writes to the printer, with its own print zones; the program end adds a new line
10 lprint 1;"a",2
20 lprint "x"
run
---
10 lprint 1;"a",2
20 lprint "x"
run
OK 
%expect-file-crlf printer.out
 1 a     2 
x

%end

=== the item list ends at a token that starts no item; print ends its line before the next statement runs
print ..
print eval("1")
print eval("print 5")
print 1;: print 2
---
print ..

Syntax error 
print eval("1")

Syntax error 
print eval("print 5")

 5 
OK 
print 1;: print 2
 1  2 
OK 
