# Data files: value files in the exact memory image with their header, text
# data files as print writes them, direct files, and the failures of each.

=== a hand-made value file is read value by value: every type, each as its memory image
%# header "QS", POINT 4; then 70000, -1//3, 1.5, #i, _x, "abc", "", pack(), 0
%file-hex hand.kmd 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00 02 00 70 11 01 00 04 10 01 80 01 00 01 00 03 00 05 40 00 00 00 00 00 00 00 80 01 00 03 20 00 00 01 00 01 00 04 0c 02 00 00 00 01 00 01 00 02 88 61 62 63 00 00 08 01 04 00 00 00 00
open "hand" for input as #1
input #1, a, b; c
print a;type(a), b;type(b), c;type(c)
input #1, d, e, f
print d;type(d), e;type(e), f;type(f);len(f)
input #1, g, h, i
print len(g);type(g), h;type(h), i;type(i);eof(1)
input #1, j
---
open "hand" for input as #1
OK 
input #1, a, b; c
OK 
print a;type(a), b;type(b), c;type(c)
 70000  1       -1//3  2         1.5  3 
OK 
input #1, d, e, f
OK 
print d;type(d), e;type(e), f;type(f);len(f)
 0+#i  4         X  7   abc 5  3 
OK 
input #1, g, h, i
OK 
print len(g);type(g), h;type(h), i;type(i);eof(1)
 0  5   () 6     0  1  1 
OK 
input #1, j
No data 

=== print # writes each value's image after the header with the current POINT
open "out" for output as #1
print #1, 70000, -1//3; 1.5
print #1, "ab"; _x,
close #1
---
open "out" for output as #1
OK 
print #1, 70000, -1//3; 1.5
OK 
print #1, "ab"; _x,
OK 
close #1
OK 
%expect-file-hex out.KMD 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00 02 00 70 11 01 00 04 10 01 80 01 00 01 00 03 00 05 40 00 00 00 00 00 00 00 80 01 00 01 08 61 62 04 0c 02 00 00 00 01 00 01 00

=== reals written under another POINT are rescaled when read; integers are not
%# POINT 6: 1.5 and 7; POINT 2: 1/3 as 0x5555 0x5555, a polynomial with that real
%file-hex p6.kmd 51 53 00 00 00 00 00 00 06 00 00 00 00 00 00 00 07 40 00 00 00 00 00 00 00 00 00 00 00 80 01 00 01 00 07 00
%file-hex p2.kmd 51 53 00 00 00 00 00 00 02 00 00 00 00 00 00 00 02 40 55 55 55 55 04 0c 01 00 02 40 55 55 55 55
open "p6" for input as #1
input #1, a, b
print a;attrib(a), b
open "p2" for input as #2
input #2, c, p
print c;attrib(c);" ";attrib(coeff(p,0))
---
open "p6" for input as #1
OK 
input #1, a, b
OK 
print a;attrib(a), b
 1.5 4005        7 
OK 
open "p2" for input as #2
OK 
input #2, c, p
OK 
print c;attrib(c);" ";attrib(coeff(p,0))
 0.3333333332557231187 4004 4002
OK 

=== appending to a value file of another POINT warns and still appends
%file-hex p6.kmd 51 53 00 00 00 00 00 00 06 00 00 00 00 00 00 00 01 00 05 00
open "p6" for append as #3
print #3, 9
close
---
open "p6" for append as #3
Warning:Different POINT!!
OK 
print #3, 9
OK 
close
OK 
%expect-file-hex p6.kmd 51 53 00 00 00 00 00 00 06 00 00 00 00 00 00 00 01 00 05 00 01 00 09 00

=== a text data file: print # writes what print shows; input # gives each line with its line end
open "t.txt" for output as #2
print #2, 1;"a"
print #2, 2, 3;
print #2
close #2
open "t.txt" for input as #2
input #2, s
print len(s);
input #2, s
print len(s); eof(2)
input #2, s
print len(s); eof(2)
input #2, s
print len(s); eof(2)
---
open "t.txt" for output as #2
OK 
print #2, 1;"a"
OK 
print #2, 2, 3;
OK 
print #2
OK 
close #2
OK 
open "t.txt" for input as #2
OK 
input #2, s
OK 
print len(s);
 6 
OK 
input #2, s
OK 
print len(s); eof(2)
 9  1 
OK 
input #2, s
OK 
print len(s); eof(2)
 0  1 
OK 
input #2, s
OK 
print len(s); eof(2)
 0  1 
OK 
%expect-file-hex t.txt 20 31 20 61 0d 0a 20 32 20 09 20 33 20 0d 0a

=== text lines may end in CR LF or in LF alone; a last line without one is read too
%file-hex lines.txt 61 62 0d 0a 63 0a 0d 0a 64
open "lines.txt" for input as #1
input #1, a, b, c, d, e
print len(a); len(b); len(c); len(d); len(e); right(d, 1)
restore #1
input #1, a
print left(a, 2)
---
open "lines.txt" for input as #1
OK 
input #1, a, b, c, d, e
OK 
print len(a); len(b); len(c); len(d); len(e); right(d, 1)
 4  2  2  1  0 d
OK 
restore #1
OK 
input #1, a
OK 
print left(a, 2)
ab
OK 

=== append to a text file continues over a final Ctrl-Z
%file-hex old.txt 61 0d 0a 1a
open "old.txt" for append as #4
print #4, "b"
close
---
open "old.txt" for append as #4
OK 
print #4, "b"
OK 
close
OK 
%expect-file-hex old.txt 61 0d 0a 62 0d 0a

=== output refuses an existing file, create replaces it; the number must be a literal 0..10
%file-hex x.kmd 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00
open "x" for output as #1
open "x" for create as #1
open "x" for create as #1
open "y" for output as #11
k=1
open "y" for output as #k
open "y" for output as 1
open "y" as #1
open "nothere" for input as #5
---
open "x" for output as #1
Already exists 
open "x" for create as #1
OK 
open "x" for create as #1
Already opened 
open "y" for output as #11
Illegal parameter 
k=1
OK 
open "y" for output as #k
Illegal parameter 
open "y" for output as 1
Syntax error 
open "y" as #1
Syntax error 
open "nothere" for input as #5
No file 

=== the wrong mode is Not yet opened, and the error closes every file; eof( wants an input file 1..10
open "w" for output as #1
k=1
print #k, 5
open "w2" for output as #2
input #1, a
print #2, 1
open "w" for input as #0
input #0, a
print a; eof(0)
---
open "w" for output as #1
OK 
k=1
OK 
print #k, 5
OK 
open "w2" for output as #2
OK 
input #1, a
Not yet opened 
print #2, 1
Not yet opened 
open "w" for input as #0
OK 
input #0, a
OK 
print a; eof(0)
 5 
Illegal parameter 

=== a file without the value header is File type mismatch; a value too long or malformed is Read bad data; a cut value No data
%file-hex text.kmd 61 62 63 0d 0a
%file-hex long.kmd 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00 1d 02 01 00
%file-hex bad.kmd 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00 02 00 05 00 00 00
%file-hex cut.kmd 51 53 00 00 00 00 00 00 04 00 00 00 00 00 00 00 03 00 01 00
open "text" for input as #1
open "long" for input as #1
input #1, a
open "bad" for input as #1
input #1, a
open "cut" for input as #1
input #1, a
---
open "text" for input as #1
File type mismatch 
open "long" for input as #1
OK 
input #1, a
Read bad data 
open "bad" for input as #1
OK 
input #1, a
Read bad data 
open "cut" for input as #1
OK 
input #1, a
No data 

=== close closes the numbers listed (a free one is passed over); anything else is Syntax error
open "a" for output as #1
open "b" for output as #2
close #2, #7
print #1, 1
print #2, 1
open "b" for output as #2
close #1, 5
---
open "a" for output as #1
OK 
open "b" for output as #2
OK 
close #2, #7
OK 
print #1, 1
OK 
print #2, 1
Not yet opened 
open "b" for output as #2
Already exists 
close #1, 5
Syntax error 

=== end, an error and a point change close every file
10 open "e" for output as #1
20 print #1, 1
run
print #1, 2
open "e" for append as #1
print 1/0
print #1, 2
open "e" for append as #1
point 6
print #1, 2
---
10 open "e" for output as #1
20 print #1, 1
run
OK 
print #1, 2
Not yet opened 
open "e" for append as #1
OK 
print 1/0
Division by zero 
print #1, 2
Not yet opened 
open "e" for append as #1
OK 
point 6
Words for fractionals 6 (Decimals for display 28)
OK 
print #1, 2
Not yet opened 

=== a direct file: the header, elements at k*S, full size at once, two indices as i*(m+1)+j
open "d" as file1(2,1) word 2
file1(0,0) = -1
file1(2,1) = 5
print file1(2,1); file1(1,0); file1(5)
file1(0,2) = 1
file1(3,0) = 1
file1(0) = 2^40
close file1
---
open "d" as file1(2,1) word 2
OK 
file1(0,0) = -1
OK 
file1(2,1) = 5
OK 
print file1(2,1); file1(1,0); file1(5)
 5  0  5 
OK 
file1(0,2) = 1
Illegal array index 
file1(3,0) = 1
Not yet opened 
file1(0) = 2^40
Not yet opened 
close file1
OK 
%expect-file-hex d.KMD 44 52 05 00 00 00 06 00 04 00 01 00 00 00 00 00 01 80 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 05 00 00 00

=== a direct file reopened keeps its shape; a new one over it is Already exists until for create
open "d" as file2(5,4) word 3
file2(13) = 7
file2(5,4) = 2^40
file2(6,0) = 1
---
open "d" as file2(5,4) word 3
OK 
file2(13) = 7
OK 
file2(5,4) = 2^40
OK 
file2(6,0) = 1
Illegal array index 

=== the elements survive close and reopen; a new file over them is Already exists until for create
open "d" as file2(5,4) word 3
file2(13) = 7 : file2(29) = 2^40
file2(1) = 2^50
open "d" as file2
print file2(2,3); file2(5,4); file2(0,1); file2(0,0)
close : open "d" as file2(1)
open "d" for create as file3(1) word 1
file3(1) = 65535
print file3(1); file3(0)
file3(0) = 65536
---
open "d" as file2(5,4) word 3
OK 
file2(13) = 7 : file2(29) = 2^40
OK 
file2(1) = 2^50
Overflow 
open "d" as file2
OK 
print file2(2,3); file2(5,4); file2(0,1); file2(0,0)
 7  1099511627776  0  0 
OK 
close : open "d" as file2(1)
Already exists 
open "d" for create as file3(1) word 1
OK 
file3(1) = 65535
OK 
print file3(1); file3(0)
 65535  0 
OK 
file3(0) = 65536
Overflow 

=== data files over a FIFO or a directory cannot open or be created, at once
%timeout 10
%mkfifo f.dat
%mkfifo g.KMD
%file d.dat/x
%end
open "f.dat" as file1
open "d.dat" as file1
open "g" for append as #1
open "f.dat" for input as #2
open "f.dat" for create as #3
open "f.dat" for create as file2(3)
print "still here"
---
open "f.dat" as file1
Cannot open 
open "d.dat" as file1
Cannot open 
open "g" for append as #1
Cannot open 
open "f.dat" for input as #2
Cannot open 
open "f.dat" for create as #3
Cannot open 
open "f.dat" for create as file2(3)
Cannot open 
print "still here"
still here
OK 
