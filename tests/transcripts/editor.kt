# The screen editor in batch mode: the keys act on the screen model, so a
# script can enter lines with auto, change them after edit, insert, and
# page on with Ctrl-C. Typed keys echo into the output as they are typed.

=== auto offers numbers from 100 in steps of 10, indented like the line before
auto 100
print 1
  print 2
%keys 03
list
---
auto 100
  100   print 1
  110     print 2
  120     
OK 
list
  100   print 1
  110     print 2
OK 

=== auto without a number goes on after the last line; a direct line ends it
10 print 10
auto
print 20
%# Ctrl-A and Ctrl-Y: the offered number is typed over
%keys 01 19
print 5
---
10 print 10
auto
   20   print 20
   30   print 5
 5 
OK 

=== auto lists a line that exists and puts the cursor into it
10 print 10
20 print 20
auto 10
%keys 19
print 11
%keys 03
list
---
10 print 10
20 print 20
auto 10
   10   print 10print 11
   20   print 20
OK 
list
   10   print 11
   20   print 20
OK 

=== edit lists around its target and leaves the cursor in column 8 of it
10 print 10
20 print 20
30 print 30
edit 20
%keys 19
print 99
%keys 00 50
list
---
10 print 10
20 print 20
30 print 30
edit 20
   10   print 10
   20   print 20
   30   print 30
print 99
list
   10   print 10
   20   print 99
   30   print 30
OK 

=== edit without a number starts at the last line stored; an empty program is only OK
new
edit
20 print 20
10 print 10
edit
%keys 00 50 00 50
list 10
---
new
OK 
edit
OK 
20 print 20
10 print 10
edit
   10   print 10
   20   print 20
list 10
   10   print 10
OK 

=== Ctrl-C at the prompt lists the page from the last listed line on
10 print 10
20 print 20
30 print 30
40 print 40
list 10-20
%keys 03
---
10 print 10
20 print 20
30 print 30
40 print 40
list 10-20
   10   print 10
   20   print 20
OK 
   20   print 20
   30   print 30
   40   print 40

=== insert mode opens a cell at the cursor; Enter reads the whole line back
%keys 70 72 6e 74 20 35 00 4b 00 4b 00 4b 00 4b 16 69 0d
---
prnt 5i
 5 
OK 

=== a last line without its line end is entered at the end of input
print 7
%keys 70 72 69 6e 74 20 38
---
print 7
 7 
OK 
print 8
 8 
OK 
