# save, asave and load: the tokenized image with file-relative links, the
# text form, the name rules, the Rewrite question and the failures of load.

=== save writes the tokenized image with file-relative links; load reads it back
10 print 1
20 a=2
save "prog"
new
load "prog"
list
---
10 print 1
20 a=2
save "prog"
OK 
new
OK 
load "prog"
OK 
list
   10   print 1
   20   A=2
OK 
%expect-file-hex prog.KM 0a 00 0a 00 03 99 f1 01 00 0d 18 00 14 00 03 83 02 41 00 d1 f1 02 00 0d 00 00

=== a hand-made image loads whatever its slots hold, and appended elsewhere reads the same
%# 100 print "hi" and 200 ' x, whose rem slot holds 0x1234
%file-hex hand.km 0b 00 64 00 03 99 22 68 69 22 0d 16 00 c8 00 03 98 34 12 20 78 0d 00 00
load "hand"
list
run
new
10 print "first"
append "hand"
list
run
---
load "hand"
OK 
list
  100   print "hi"
  200   ' x
OK 
run
hi
OK 
new
OK 
10 print "first"
append "hand"
OK 
list
   10   print "first"
  100   print "hi"
  200   ' x
OK 
run
first
hi
OK 

=== a loaded image saves to the same bytes, its slots written as zero
%file-hex hand.km 0b 00 64 00 03 99 22 68 69 22 0d 16 00 c8 00 03 98 34 12 20 78 0d 00 00
load "hand"
save "again"
---
load "hand"
OK 
save "again"
OK 
%expect-file-hex again.KM 0b 00 64 00 03 99 22 68 69 22 0d 16 00 c8 00 03 98 00 00 20 78 0d 00 00

=== the text form of save and asave are the same CR LF text, without an end-of-file byte
10 PRINT "a";B
20   FOR I=1 TO 3 STEP 2
save "t1","a"
save "t2","A"
asave "t3"
---
10 PRINT "a";B
20   FOR I=1 TO 3 STEP 2
save "t1","a"
OK 
save "t2","A"
OK 
asave "t3"
OK 
%expect-file-crlf t1.KM
   10   print "a";B
   20   for I=1 to 3 step 2
%end
%expect-file-crlf t2.KM
   10   print "a";B
   20   for I=1 to 3 step 2
%end
%expect-file-crlf t3.KM
   10   print "a";B
   20   for I=1 to 3 step 2
%end

=== the extension must be km in any case (a trailing dot leaves none); a name without one gets .KM
10 print
save "x.txt"
save "x.Km"
save "y."
save "z"
---
10 print
save "x.txt"
Syntax error 
save "x.Km"
OK 
save "y."
Syntax error 
save "z"
OK 
%expect-file-hex x.Km 07 00 0a 00 03 99 0d 00 00
%expect-file-hex z.KM 07 00 0a 00 03 99 0d 00 00

=== an empty program is refused before the name is looked at
save 5
asave "x.txt"
10 print
save 5
save "abcdefghijklmnopqrstuvwxyz012345"
save "x","b"
save "x",1
---
save 5
No program to save 
asave "x.txt"
No program to save 
10 print
save 5
Illegal parameter 
save "abcdefghijklmnopqrstuvwxyz012345"
Too long file name 
save "x","b"
Syntax error 
save "x",1
Syntax error 

=== Rewrite? answered Y replaces the file, found in any letter case
%file PROG.KM
10 print "old"
%end
10 print "new"
save "prog"
%keys 59
---
10 print "new"
save "prog"
Rewrite?(Y/N)   Y
OK 
%expect-file-hex PROG.KM 0c 00 0a 00 03 99 22 6e 65 77 22 0d 00 00

=== Rewrite? answered N leaves the file untouched and the program goes on
%file old.km
10 print "old"
%end
10 print "new"
save "old":print "next"
%keys 6e
---
10 print "new"
save "old":print "next"
Rewrite?(Y/N)   n
Canceled.next
OK 
%expect-file old.km
10 print "old"
%end

=== other keys at the Rewrite question are refused until Y or N
%file old.km
10 print "old"
%end
10 print "new"
asave "old"
%keys 78 20 0d 79
---
10 print "new"
asave "old"
Rewrite?(Y/N)   y
OK 
%expect-file-crlf old.km
   10   print "new"
%end

=== load of a missing file keeps the program; after new it brings the old one back
10 print "kept"
load "missing"
list
new
load "missing"
list
---
10 print "kept"
load "missing"
No file 
list
   10   print "kept"
OK 
new
OK 
load "missing"
No file 
list
   10   print "kept"
OK 

=== load replaces the program and clears the variables
%file other.km
10 print "other";a
%end
10 print "mine"
a=5
load "other"
print a
run
---
10 print "mine"
a=5
OK 
load "other"
OK 
print a
 0 
OK 
run
other 0 
OK 

=== load in a program ends it with the prompt
%file other.km
10 print "other"
%end
10 load "other":print "not reached"
run
list
---
10 load "other":print "not reached"
run
OK 
list
   10   print "other"
OK 

=== load needs a string
10 print
load 5
---
10 print
load 5
Illegal parameter 

=== a program that saves itself writes names and goes on with its variables
10 a=5
20 save "s"
30 print a
run
---
10 a=5
20 save "s"
30 print a
run
 5 
OK 
%expect-file-hex s.KM 0e 00 0a 00 03 83 02 41 00 d1 f1 05 00 0d 19 00 14 00 03 80 85 22 73 22 0d 24 00 1e 00 03 99 83 02 41 00 0d 00 00

=== a program reads back from its own text form, however long its lines list
10 ??????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????
20 print 2
asave "t"
new
load "t"
list
---
10 ??????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????????
20 print 2
asave "t"
OK 
new
OK 
load "t"
OK 
list
   10   print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print print
   20   print 2
OK 

=== a directory or a FIFO in place of a program file cannot be opened: the program stays
%timeout 10
%file d.KM/inside.km
10 print "inside"
%end
%mkfifo f.KM
10 print "kept"
load "d"
load "f"
run "d.km"
run "f"
append "f"
list
---
10 print "kept"
load "d"
No file 
load "f"
No file 
run "d.km"
No file 
run "f"
No file 
append "f"
No file 
list
   10   print "kept"
OK 
