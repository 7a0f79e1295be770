# data, read and restore: data items are expressions evaluated when read,
# found anywhere in a line, and read as one sequence across lines.

=== items are expressions, strings and big integers
%args --quiet
10 read a, b, c
20 print a; b; c
30 end
40 data 1+1, 2^100, "x"
run
---
 2  1267650600228229401496703205376 x

=== data statements on several lines, and after other statements, are one sequence
%args --quiet
10 read a, b: read c
20 print a; b; c
30 print 1: data 5
40 data 6
50 end
60 rem data 99
70 data 7
run
---
 5  6  7 
 1 

=== restore to a line starts at the first data at or after it; restore to a label after it
%args --quiet
10 restore 35: read a: print a;
20 restore *tbl: read a, b: print a; b;
30 restore 10: read a: print a
35 print "x"
40 data 1
50 *tbl: data 2, 3
run
---
 1  2  3  1 
x

=== every run starts reading at the first data of the program
%args --quiet
10 read a: print a
20 data 8, 9
run
run
read a
print a
---
 8 
 8 
 9 

=== read stores into elements and short variables by the assignment rules
%args --quiet
10 dim t(2)
20 read t(0), t(1), t(2), k%
30 print t(0); t(1); t(2); k%
40 read k%
50 data 3, -4, "s", 6, "t"
run
---
 3 -4 s 6 
Must be integer in 40 

=== reading past the data, and restore to what is not there
%args --quiet
20 data 1
30 end
10 read a, b
run
10 restore 25
run
10 restore *nowhere
run
10 restore
run
---
No data in 10 
No data in 10 
Undefined line number/label in 10 
Syntax error in 10 

=== an item that is not an expression is reported at its own line
%args --quiet
10 read a, b
20 data 5 7
run
---
Syntax error in 20 

=== a line ending in data runs into the next line, label and all
%args --quiet
10 print 1;: data 4
20 *next: print 2
run
---
 1  2 
