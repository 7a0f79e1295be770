# input and strinput from the keyboard: the "? " prompt, answers evaluated
# one expression per target, input errors and the redo, the prompt string.

=== an answer is typed after "? " and evaluated
10 input a
20 print a*2
run
21
---
10 input a
20 print a*2
run
? 21
 42 
OK 

=== the prompt string, several targets, answers that are expressions and strings
x=5
input "Values";a,b,s
2*x+1 , x-1,"hi"
print a;b;s
---
x=5
OK 
input "Values";a,b,s
Values? 2*x+1 , x-1,"hi"
OK 
print a;b;s
 11  4 hi
OK 

=== a missing comma or text left over: input error, and the prompt again
10 input "v";a,b
20 print a;b
run
1,2,3
1
1;2
3,4
---
10 input "v";a,b
20 print a;b
run
v? 1,2,3
Input error. Redo from start.
v? 1
Input error. Redo from start.
v? 1;2
Input error. Redo from start.
v? 3,4
 3  4 
OK 

=== a line without "?" is an input error
10 input a
20 print a
run
%keys 01
77
5
---
10 input a
20 print a
run
? 77
Input error. Redo from start.
? 5
 5 
OK 

=== a prompt that holds "?": the answer starts after the prompt's own "?"
10 input "How many?";n
20 print n+1
30 strinput "Sure? (y/n)";r
40 print r
run
7
yes
---
10 input "How many?";n
20 print n+1
30 strinput "Sure? (y/n)";r
40 print r
run
How many?? 7
 8 
Sure? (y/n)? yes
yes
OK 

=== strinput takes the whole answer, leading blanks skipped
strinput "Name:";t
   John  Smith, Jr.
print t;"|"
strinput s

print s;"|"
---
strinput "Name:";t
Name:?    John  Smith, Jr.
OK 
print t;"|"
John  Smith, Jr.|
OK 
strinput s
? 
OK 
print s;"|"
|
OK 

=== errors in an answer are ordinary errors of the statement's line
10 input a
run
1+
run
1 2
10 input a%
run
40000
10 input a
run

---
10 input a
run
? 1+
Illegal parameter in 10 
run
? 1 2
Syntax error in 10 
10 input a%
run
? 40000
Overflow in 10 
10 input a
run
? 
Illegal parameter in 10 

=== the prompt must be a string literal followed by ;
input "x" a
input "x",a
input 5
5
---
input "x" a
Syntax error 
input "x",a
Syntax error 
input 5
? 5
Syntax error 

=== Ctrl-C at the answer breaks; cont asks again
10 input a
20 print a
run
%keys 03
cont
9
---
10 input a
20 print a
run
? 
Break in 10
cont
? 9
 9 
OK 

=== input # is the data-file form: a number not opened for input
input #1,a
---
input #1,a
Not yet opened 
