# Graphics statements seen from the text side: what they refuse, the
# functions that read the graphics state, and picture files. The pictures
# themselves are compared pixel by pixel in tests/oracle/graphics_golden_test.py.

=== coordinates, colours and radii must be integers or reals
screen
pset ("a",1)
pset (1//2,1)
pset (1,2#i)
pset (1,1),"x"
circle (320,100),"r"
line (0,0)-(10,10),1//3
roll "a"
screen "a"
---
screen
OK 
pset ("a",1)
Illegal parameter 
pset (1//2,1)
Illegal parameter 
pset (1,2#i)
Illegal parameter 
pset (1,1),"x"
Illegal parameter 
circle (320,100),"r"
Illegal parameter 
line (0,0)-(10,10),1//3
Illegal parameter 
roll "a"
Illegal parameter 
screen "a"
Illegal parameter 

=== malformed statements are Syntax error
screen
circle (320,100),50,1,"F"
circle (320,100),50,1,"G",1
circle (320,100),50,1,0,1,"F"
line (0,0)-(10,10),1,"C"
line (0,0)(10,10)
line (0,0)-(10,10
pset 1,2
gsave "p","x"
---
screen
OK 
circle (320,100),50,1,"F"
Syntax error 
circle (320,100),50,1,"G",1
Syntax error 
circle (320,100),50,1,0,1,"F"
Syntax error 
line (0,0)-(10,10),1,"C"
Syntax error 
line (0,0)(10,10)
Syntax error 
line (0,0)-(10,10
Syntax error 
pset 1,2
Syntax error 
gsave "p","x"
Syntax error 

=== a bad view is refused and leaves the whole screen as the view
screen: view (100,100)-(200,150)
glocate 639,199: print gposx, gposy
view (639,0)-(700,100)
glocate 639,199: print gposx, gposy
view (100,100)-(200,150)
view (0,0)-(16,100)
view (-1,0)-(100,100)
view (0,198)-(100,300)
view (10,10)-(27,27)
glocate 639,199: print gposx, gposy
view
glocate 639,199: print gposx, gposy
---
screen: view (100,100)-(200,150)
OK 
glocate 639,199: print gposx, gposy
 100     50 
OK 
view (639,0)-(700,100)
Illegal parameter 
glocate 639,199: print gposx, gposy
 639     199 
OK 
view (100,100)-(200,150)
OK 
view (0,0)-(16,100)
Illegal parameter 
view (-1,0)-(100,100)
Illegal parameter 
view (0,198)-(100,300)
Illegal parameter 
view (10,10)-(27,27)
OK 
glocate 639,199: print gposx, gposy
 17      17 
OK 
view
OK 
glocate 639,199: print gposx, gposy
 639     199 
OK 

=== the text size: limits, and a view too small for it
screen
gsize 33
gsize -1
gsize 1.5
gsize 8,32,12
gprint "a";: print gposx
gsize 32,32,32
view (0,0)-(40,40)
gprint "a";: print gposx
view (0,0)-(100,20)
gsize ,32
gsize ,,,22
gsize 8,8,8,21
---
screen
OK 
gsize 33
Illegal parameter 
gsize -1
Syntax error 
gsize 1.5
Syntax error 
gsize 8,32,12
OK 
gprint "a";: print gposx
 12 
OK 
gsize 32,32,32
OK 
view (0,0)-(40,40)
Illegal parameter 
gprint "a";: print gposx
 20 
OK 
view (0,0)-(100,20)
OK 
gsize ,32
Illegal parameter 
gsize ,,,22
Illegal parameter 
gsize 8,8,8,21
OK 

=== coordinates round halves away from zero; dot( reads the screen
screen
pset (2.5,3.5): print dot(3,4), dot(2,3)
pset (-0.5,0): print dot(0,0), dot(-0.4,0)
pset (630,190): pset (631,190),0: print dot(630,190), dot(631,190)
print dot(640,0)
print dot(0,-1)
---
screen
OK 
pset (2.5,3.5): print dot(3,4), dot(2,3)
 1       0 
OK 
pset (-0.5,0): print dot(0,0), dot(-0.4,0)
 0       0 
OK 
pset (630,190): pset (631,190),0: print dot(630,190), dot(631,190)
 1       0 
OK 
print dot(640,0)
Illegal parameter 
print dot(0,-1)
Illegal parameter 

=== the screen lies at segment 0xB800, even rows from 0 and odd rows from 0x2000
screen: defseg=0xB800: poke 6000,255
print dot(0,150), dot(7,150), dot(8,150)
pset (9,151): print peek(0x2000+6001)
a=get (0,150)-(9,151): print len(a)
---
screen: defseg=0xB800: poke 6000,255
OK 
print dot(0,150), dot(7,150), dot(8,150)
 1       1       0 
OK 
pset (9,151): print peek(0x2000+6001)
 64 
OK 
a=get (0,150)-(9,151): print len(a)
 8 
OK 

=== the window maps world coordinates until the next view or screen
screen: view (0,0)-(100,20)
window (0,0)-(1,1): print mapx(1), mapy(1), mapx(0.5), mapx(-1)
window (-2,10)-(2,-10): print mapx(0), mapy(0), mapy(10)
window (0,0)-(0,1)
view (0,0)-(99,99): print mapx(1), mapy(7)
window (0,0)-(1,1): screen: print mapx(1)
---
screen: view (0,0)-(100,20)
OK 
window (0,0)-(1,1): print mapx(1), mapy(1), mapx(0.5), mapx(-1)
 100     20      50     -100 
OK 
window (-2,10)-(2,-10): print mapx(0), mapy(0), mapy(10)
 50      10      0 
OK 
window (0,0)-(0,1)
Division by zero 
view (0,0)-(99,99): print mapx(1), mapy(7)
 1       7 
OK 
window (0,0)-(1,1): screen: print mapx(1)
 1 
OK 

=== gprint draws and writes nothing to the text screen; the text cursor moves
screen
gprint "abc";: print gposx, gposy
g? "x": print gposx, gposy
glocate 100,50: gprint 12;: print gposx
cls 4
---
screen
OK 
gprint "abc";: print gposx, gposy
 24      0 
OK 
g? "x": print gposx, gposy
 0       10 
OK 
glocate 100,50: gprint 12;: print gposx
 132 
OK 
cls 4
Illegal parameter 

=== picture files: the Rewrite question, the "N" option, missing files, the selection screen
screen: line (600,150)-(620,160),1,"B"
gsave "pic"
gsave "pic"
%keys 6e
gsave "pic"
%keys 79
gsave "pic","n"
gload "pic"
print dot(610,150), dot(610,155)
gload "nothere"
gload
%keys 1b
gload ""
%keys 0d
gsave 5
---
screen: line (600,150)-(620,160),1,"B"
OK 
gsave "pic"
OK 
gsave "pic"
Rewrite?(Y/N)   n
Canceled.
OK 
gsave "pic"
Rewrite?(Y/N)   y
OK 
gsave "pic","n"
OK 
gload "pic"
gload "pic.KMP"
OK 
print dot(610,150), dot(610,155)
 1       0 
OK 
gload "nothere"
gload "nothere.KMP"
No file 
gload
pic         19  
<RET>:select    <ESC>:cancel
OK 
gload ""
pic         19  
<RET>:select    <ESC>:cancel
gload "pic.KMP"
OK 
gsave 5
Illegal parameter 

=== picture files need 64 KB of free memory above the variables
dim a(300)
gsave "big"
gload "pic"
---
dim a(300)
OK 
gsave "big"
Lack of work area 
gload "pic"
Lack of work area 

=== a damaged picture file is Read bad data
%# short: a header cut off; runs: zero runs that would pass the image's end
%file-hex short.kmp 00 7d 00 00 05 00 00 00 50 00
%file-hex runs.kmp 00 7d 00 00 fc 00 00 00 50 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff 00 ff
gload "short.kmp"
gload "runs.kmp"
---
gload "short.kmp"
gload "short.kmp"
Read bad data 
gload "runs.kmp"
gload "runs.kmp"
Read bad data 
