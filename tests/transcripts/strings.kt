# Strings, packed lists and the machine as programs use them: the keys of
# inkey and input$( from standard input, the assignment forms mid( and
# member(, errors inside val(, poke/peek/varptr on the memory image, out and
# inp( on the port model, getenv(.

=== inkey and input$( take their keys from standard input
10 a=inkey:b=inkey$
20 print len(a);asc(a);asc(b)
30 c=input$(3):print c;len(c)
40 d=input$(:print asc(d)
run
%keys 41 62 78 79 7a 51 0a
print len(inkey);len(input$(0))
---
10 a=inkey:b=inkey$
20 print len(a);asc(a);asc(b)
30 c=input$(3):print c;len(c)
40 d=input$(:print asc(d)
run
 1  65  98 
xyz 3 
 81 
OK 

print len(inkey);len(input$(0))
 0  0 
OK 

=== the assignment forms mid( and member( in a program, and their listing
10 s="hello":mid$(s,2,3)="XYZW"
20 p=pack(1,2):member(p,4)=s
30 member(p,1)=mid(s,2,*)
40 print s;" ";p;len(p)
run
list
---
10 s="hello":mid$(s,2,3)="XYZW"
20 p=pack(1,2):member(p,4)=s
30 member(p,1)=mid(s,2,*)
40 print s;" ";p;len(p)
run
hXYZo (XYZo, 2 , 0 ,hXYZo) 4 
OK 
list
   10   S="hello":mid(S,2,3)="XYZW"
   20   P=pack(1,2):member(P,4)=S
   30   member(P,1)=mid(S,2,*)
   40   print S;" ";P;len(P)
OK 

=== an error in the text of val( is reported at its line
10 x=7
20 print val("x*6")
30 print val("x/0")
run
print val("(1")
---
10 x=7
20 print val("x*6")
30 print val("x/0")
run
 42 
Division by zero in 30 
print val("(1")
Syntax error 

=== poke, peek and varptr work on the memory image
10 defseg=0x6000:poke 0,65:pokew 1,0x4342:pokes 3,"DE"
20 print peeks(0,5);peek(1);peekw(1)
30 a=70000:p=varptr(a):defseg=p\65536
40 print peekw(p@65536);peekw(p@65536+2);peekw(p@65536+4)
50 out 0x378,0x5A:print inp(0x378);inp(0x379)
run
list 10
poke 0,256
---
10 defseg=0x6000:poke 0,65:pokew 1,0x4342:pokes 3,"DE"
20 print peeks(0,5);peek(1);peekw(1)
30 a=70000:p=varptr(a):defseg=p\65536
40 print peekw(p@65536);peekw(p@65536+2);peekw(p@65536+4)
50 out 0x378,0x5A:print inp(0x378);inp(0x379)
run
ABCDE 66  17218 
 2  4464  1 
 90  255 
OK 
list 10
   10   defseg=0x6000:poke 0,65:pokew 1,0x4342:pokes 3,"DE"
OK 
poke 0,256
Illegal parameter 

=== getenv( reads the environment
%env KT_VALUE=hello there
print getenv("kt_value");getenv("KT_VALUE=");getenv("KT_MISSING")
print getenv("KT=X")
---
print getenv("kt_value");getenv("KT_VALUE=");getenv("KT_MISSING")
hello therehello there 0 
OK 
print getenv("KT=X")
Illegal parameter 


=== arguments are taken in their order: a routine in a later one runs after the earlier are read
10 a#=12:s="abcde"
20 print bitand(a#,.g);bitor(a#,.g);a#
30 print instr(s,.t);s
40 end
100 *g: a#=7: return(3)
110 *t: s="cdxx": return("cd")
run
print mid("abcde",2,3);len("");len("x");instr("abcabd","abd");bitcount(0x0f0f)
print len("abc
---
10 a#=12:s="abcde"
20 print bitand(a#,.g);bitor(a#,.g);a#
30 print instr(s,.t);s
40 end
100 *g: a#=7: return(3)
110 *t: s="cdxx": return("cd")
run
 0  7  7 
 3 cdxx
OK 
print mid("abcde",2,3);len("");len("x");instr("abcabd","abd");bitcount(0x0f0f)
bcd 0  1  4  8 
OK 
print len("abc
Syntax error 
