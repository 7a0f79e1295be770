# bload: its checks in their order. (What it writes into the array is
# tested by the unit tests.)

=== a routine that fits loads; the name gets .KMB unless it has an extension
%file-hex r.KMB 90 90 cb
%file-hex code.bin cb
dim a%(200)
bload "r", a%(x, ,y%)
bload "code.bin", a%()
---
dim a%(200)
OK 
bload "r", a%(x, ,y%)
OK 
bload "code.bin", a%()
OK 

=== no name, or a file that does not open, cannot be opened
dim a%(200)
bload "", a%()
bload "b:", a%()
bload "missing", a%()
bload 5, a%()
---
dim a%(200)
OK 
bload "", a%()
Cannot open 
bload "b:", a%()
Cannot open 
bload "missing", a%()
Cannot open 
bload 5, a%()
Illegal parameter 

=== the name must be followed by a dimensioned array
%file-hex r.KMB cb
dim a%(200)
bload "r"
bload "r", x
bload "r", b%()
---
dim a%(200)
OK 
bload "r"
Syntax error 
bload "r", x
Syntax error 
bload "r", b%()
Undefined array/variable 

=== the array must hold more than 256 bytes and more than the routine
%# a%(111) holds 2 x 112 + 32 = 256 bytes; a%(112) 258, room for 2 bytes
%file-hex one.KMB cb
%file-hex two.KMB 90 cb
dim a%(111), b%(112)
bload "one", a%()
bload "one", b%()
bload "two", b%()
---
dim a%(111), b%(112)
OK 
bload "one", a%()
Array size too small 
bload "one", b%()
OK 
bload "two", b%()
Array size too small 

=== the arguments must be variables
%file-hex r.KMB cb
dim a%(200)
bload "r", a%(1)
bload "r", a%(x y)
---
dim a%(200)
OK 
bload "r", a%(1)
Syntax error 
bload "r", a%(x y)
Syntax error 
