# The directory commands: files and its patterns, files =, kill, set, rename,
# exist(, doscmd, and the file-selection screen of load, append, run and
# rename driven by keys in batch mode.

=== files lists every entry 16 columns apart, then the free space; patterns and directories
%file A.KM
10 print 1
%end
%file notes.txt
x
%end
%file sub/x.txt
y
%end
files
files "*.km"
files "a"
files "sub\"
files "nodir\"
---
files
A.KM            notes.txt       sub             
%match Free Disk area = [0-9]+ bytes
OK 
files "*.km"
A.KM            
%match Free Disk area = [0-9]+ bytes
OK 
files "a"

%match Free Disk area = [0-9]+ bytes
OK 
files "sub\"
.               ..              x.txt           
%match Free Disk area = [0-9]+ bytes
OK 
files "nodir\"
Disk error 

=== files = changes the directory; dir names it; doscmd runs there
%file sub/x.txt
y
%end
files = "sub"
print dir
files
doscmd "ls; echo done"
files = "\"
print dir
files = "nothere"
print dir
---
files = "sub"
OK 
print dir
C:\sub
OK 
files
.               ..              x.txt           
%match Free Disk area = [0-9]+ bytes
OK 
doscmd "ls; echo done"
x.txt
done
OK 
files = "\"
OK 
print dir
C:\
OK 
files = "nothere"
OK 
print dir
C:\
OK 

=== doscmd wants a string of at most 255 characters
a=spc(255) : b=spc(256)
doscmd a
doscmd b
doscmd 5
---
a=spc(255) : b=spc(256)
OK 
doscmd a
OK 
doscmd b
Illegal parameter 
doscmd 5
Syntax error 

=== kill: .KM by default, .KMD for a final "+"; a missing file is No file only in direct mode
%file PROG.KM
10 end
%end
%file-hex DATA.KMD 51 53
kill "PROG"
kill "data+"
files
kill "PROG"
10 kill "prog" : print "went on"
run
---
kill "PROG"
OK 
kill "data+"
OK 
files

%match Free Disk area = [0-9]+ bytes
OK 
kill "PROG"
No file 
10 kill "prog" : print "went on"
run
went on
OK 

=== set "P" write-protects a file: kill is Disk error, the selection screen shows "p"
%file b.km
10 print 2
%end
set "b", "P"
kill "b"
load
%keys 1b
set "b", ""
kill "b"
set "zz", "P"
set "b", "X"
set "b"
---
set "b", "P"
OK 
kill "b"
Disk error 
load
b        p   1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
OK 
set "b", ""
OK 
kill "b"
OK 
set "zz", "P"
No file 
set "b", "X"
No file 
set "b"
Syntax error 

=== rename old to new: No file, Already exists, and a missing to or new name is Syntax error
%file a.km
10 end
%end
%file notes.txt
x
%end
rename "a" to "c"
print exist("c.KM"), exist("a.km")
rename "zz" to "y"
rename "c" to "notes.txt"
rename "c" "d"
rename "c" to ""
---
rename "a" to "c"
OK 
print exist("c.KM"), exist("a.km")
 1       0 
OK 
rename "zz" to "y"
No file 
rename "c" to "notes.txt"
Already exists 
rename "c" "d"
Syntax error 
rename "c" to ""
Syntax error 

=== exist( with patterns: a name without extension matches only names without one
%file b.km
10 end
%end
%file sub/x
y
%end
print exist("*.KM"); exist("b"); exist("B.KM"); exist("sub"); exist("*.kmd")
print exist("")
print exist(5)
---
print exist("*.KM"); exist("b"); exist("B.KM"); exist("sub"); exist("*.kmd")
 1  0  1  1  0 
OK 
print exist("")
Syntax error 
print exist(5)
Illegal parameter 

=== load without a name: the selection screen over the .KM files; cursor keys, Enter
%file A.KM
10 print 1
%end
%file-hex b.km 0a 00 0a 00 03 99 f1 01 00 0d 18 00 14 00 03 83 02 41 00 d1 f1 02 00 0d 00 00
%file c.txt
z
%end
load
%keys 00 4d 0d
list
load ""
%keys 00 4b 00 4b 0d
list
---
load
A            1  b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
load "b.km"
OK 
list
   10   print 1
   20   A=2
OK 
load ""
A            1  b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
load "A.KM"
OK 
list
   10   print 1
OK 

=== Space shows the beginning of the highlighted program, as text or listed from its image
%file A.KM
10 print 1
%end
%file-hex b.km 0a 00 0a 00 03 99 f1 01 00 0d 18 00 14 00 03 83 02 41 00 d1 f1 02 00 0d 00 00
load
%keys 20 78 04 20 78 1b
---
load
A            1  b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
10 print 1
A            1  b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
   10   print 1
   20   A=2
A            1  b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
OK 

=== a directory or a pattern opens the selection screen there; nothing to choose is No file
%file sub/p1.km
10 print "p1"
%end
%file sub/q1.km
10 print "q1"
%end
10 print "old"
load "sub\"
%keys 18 04 0d
run
load "sub\p*"
%keys 0d
run
load "nothing"
list
---
10 print "old"
load "sub\"
p1           1  q1           1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
load "sub\q1.km"
OK 
run
q1
OK 
load "sub\p*"
p1           1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
load "sub\p1.km"
OK 
run
p1
OK 
load "nothing"
No file 
list
   10   print "p1"
OK 

=== Esc keeps the old program; append and run of an empty program choose the same way
%file lib.km
100 print "lib"
%end
10 print "main"
load
%keys 1b
append
%keys 0d
run
new
run
%keys 0d
---
10 print "main"
load
lib          1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
OK 
append
lib          1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
append "lib.km"
OK 
run
main
lib
OK 
new
OK 
run
lib          1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
run "lib.km"
lib
OK 

=== a long host name takes two cells and is chosen as it stands
%file a long program name.km
10 print "long"
%end
%file b.km
10 print "b"
%end
load
%keys 0d
run
---
load
a long program name     1       b            1  
<RET>:select    <ESC>:cancel    <SPACE>:display contents
load "a long program name.km"
OK 
run
long
OK 

=== rename alone offers every file and leaves the command line to be finished
%file A.KM
10 end
%end
%file notes.txt
x
%end
rename
%keys 00 4d 0d
new.txt"
files
---
rename
A.KM            notes.txt       
<RET>:select    <ESC>:cancel
rename "notes.txt" to "new.txt"
OK 
files
A.KM            new.txt         
%match Free Disk area = [0-9]+ bytes
OK 
