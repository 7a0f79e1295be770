# The statements of the text screen and the keyboard: cls, locate,
# llocate, console, color, width, beep, pause and key. In batch mode the
# screen's cursor shows through posx and posy, and a function key through
# the line it types. Lines that move the cursor up clear the screen first,
# so that the next line is not typed over old text (the screen editor would
# read that back with it).

=== cls puts the cursor at the window's top left; 2 outside graphics mode is the text screen
print "abc";: cls: a=posx: b=posy: print a;b
cls 4
cls -1
cls 2
cls 1: print posy
---
print "abc";: cls: a=posx: b=posy: print a;b
abc 0  0 
OK 
cls 4
Illegal parameter 
cls -1
Illegal parameter 
cls 2
OK 
cls 1: print posy
 0 
OK 

=== locate clamps to the last column and the window's last row; omitted coordinates stay
cls: locate 10,3: a=posx: b=posy: print a;b
cls: locate 200,5: a=posx: b=posy: print a;b
cls: locate 0,100: a=posy: print a
cls: locate 7,2: locate ,9: a=posx: b=posy: print a;b
cls: locate 4,6: locate 12: a=posx: b=posy: print a;b
locate -1,0
locate 1,"a"
---
cls: locate 10,3: a=posx: b=posy: print a;b
 10  3 
OK 
cls: locate 200,5: a=posx: b=posy: print a;b
 79  5 
OK 
cls: locate 0,100: a=posy: print a
 23 
OK 
cls: locate 7,2: locate ,9: a=posx: b=posy: print a;b
 7  9 
OK 
cls: locate 4,6: locate 12: a=posx: b=posy: print a;b
 12  6 
OK 
locate -1,0
Illegal parameter 
locate 1,"a"
Illegal parameter 

=== llocate moves the printer's column by CR and blanks, not the screen's cursor
cls: locate 3,4: llocate 5,9: lprint "x";: a=posx: b=posy: print a;b
llocate 150
---
cls: locate 3,4: llocate 5,9: lprint "x";: a=posx: b=posy: print a;b
 3  4 
OK 
llocate 150
Illegal parameter 
%expect-file-hex printer.out 0d 20 20 20 20 20 78

=== console sets the window: the cursor goes into it, locate stops at its last row
cls: console 5,10: a=posy: locate 0,100: b=posy: console: print a;b
console 0,25: locate 0,100: a=posy: console: print a
console 0,25,0: locate 0,100: a=posy: console: print a
console ,6: locate 0,100: a=posy: console: print a
---
cls: console 5,10: a=posy: locate 0,100: b=posy: console: print a;b
 5  14 
OK 
console 0,25: locate 0,100: a=posy: console: print a
 23 
OK 
console 0,25,0: locate 0,100: a=posy: console: print a
 24 
OK 
console ,6: locate 0,100: a=posy: console: print a
 5 
OK 

=== console refuses a window of fewer than 5 rows or past the screen, and resets
console 0,10: console 20,4
cls: locate 0,100: a=posy: print a
console 21
console 0,26
console 0,4
console -1
---
console 0,10: console 20,4
Illegal parameter 
cls: locate 0,100: a=posy: print a
 23 
OK 
console 21
Illegal parameter 
console 0,26
Illegal parameter 
console 0,4
Illegal parameter 
console -1
Illegal parameter 

=== color: a text attribute (a byte), or back to the default; the palette form sets a register
color 30: print "a": color
color 255: color
color 256
color -1
color = (1,2)
---
color 30: print "a": color
a
OK 
color 255: color
OK 
color 256
Illegal parameter 
color -1
Illegal parameter 
color = (1,2)
OK 

=== width evaluates its arguments and does nothing else
width 80
width 40,25
width "any", 1
width 1/0
---
width 80
OK 
width 40,25
OK 
width "any", 1
OK 
width 1/0
Division by zero 

=== beep and the tone of beep n make no text
beep: beep 1: beep 0: print "quiet"
---
beep: beep 1: beep 0: print "quiet"
quiet
OK 

=== pause waits up to 100 tenths; 0 returns at once
pause 0: pause 1: print "waited"
pause 101
pause -1
---
pause 0: pause 1: print "waited"
waited
OK 
pause 101
Illegal parameter 
pause -1
Illegal parameter 

=== key sets a function key: its first 15 characters, an empty string as one blank
key 1,"print 1234567890123"
%keys 00 3b 0a
key 3,""
%keys 00 3d
print 2
---
key 1,"print 1234567890123"
OK 
print 123456789
 123456789 
OK 
key 3,""
OK 
 print 2
 2 
OK 

=== key checks the key number first, then the comma, then the string
key 11,"x"
key 0,"x"
key 1 "x"
key 1,5
key 11 "x"
---
key 11,"x"
Illegal parameter 
key 0,"x"
Illegal parameter 
key 1 "x"
Syntax error 
key 1,5
Illegal parameter 
key 11 "x"
Illegal parameter 
