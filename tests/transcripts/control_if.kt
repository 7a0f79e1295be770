# if / then / else / elseif / endif in their single-line and block forms:
# the false-branch scan, nested constructs, and continuation lines that
# begin with ":".

=== single-line if with and without then and else
%args --quiet
10 if 1 then print "a"
20 if 0 then print "b"
30 if 2 print "no then"
40 if 0 then print "c" else print "d"
50 if 1 then print "e" else print "f"
60 if not 0 then print "g"
70 if not 5 then print "h" else print "i"
80 if "" then print "the empty string is true"
90 if 0 then print "j":print "k"
100 if 1 then print "l":print "m" else print "n":print "o"
run
---
a
no then
d
e
g
i
the empty string is true
l
m

=== a nested if inside the true branch takes the first else; the outer one the second
%args --quiet
10 for a=0 to 1:for b=0 to 1
20 print a;b;
30 if a then if b then print "x" else print "y" else print "z"
40 next:next
run
---
 0  0 z
 0  1 z
 1  0 y
 1  1 x

=== elseif chains on one line
%args --quiet
10 for k=1 to 4
20 if k=1 then w=10 elseif k=2 then w=20 elseif k=3 then w=30 else w=40
30 print w;:next:print
run
---
 10  20  30  40 

=== a block if goes on through lines that begin with ":"
%args --quiet
10 for k=0 to 1
20 if k then
30 : print "yes"
40 : else
50 : print "no"
60 : endif
70 print "end";k
80 next
run
---
no
end 0 
yes
end 1 

=== a block if whose next line lacks the ":" ends at its first line
%args --quiet
10 if 0 then print "inside"
20 print "not part of the if"
30 if 0 then
40 print "nor this"
run
---
not part of the if
nor this

=== any line that begins with ":" continues the construct, even after a single-line if
%args --quiet
10 for k=0 to 1
20 if k then print "a";
30 : print "b";
40 print "c"
50 next
run
---
c
abc

=== block elseif and else
%args --quiet
10 for k=1 to 3
20 if k=1 then
30 : print "a"
40 : elseif k=2 then
50 : print "b"
60 : else
70 : print "c"
80 : endif
90 next
run
---
a
b
c

=== a block if nested in a block if is skipped as a whole
%args --quiet
10 for a=0 to 1:for b=0 to 1
20 if a then
30 : if b then
40 :  print "ab"
50 : else
60 :  print "a"
70 : endif
80 : else
90 : print "none"
100 : endif
110 next:next
run
---
none
none
a
ab

=== the remembered false branch is used again on later passes
%args --quiet
10 for k=1 to 3
20 if k<>2 then print "skip";k else print "two"
30 next
run
---
skip 1 
two
skip 3 

=== endif and the mark ** do nothing; then alone does nothing
%args --quiet
10 endif:** then print "fine"
run
---
fine

=== an if without a condition is a syntax error
%args --quiet
10 if then print 1
run
---
Syntax error in 10 
