# User routines: gosub and return, function calls with fn and the period,
# parameters by value, by address, arrays by copy, routines passed as
# parameters, locals and local arrays, and what return restores.

=== gosub nests and each return continues right after its call
%args --quiet
10 gosub *a: print "c"
20 end
100 *a: print "a";: gosub *b: return
200 *b: print "b";: return
run
---
abc

=== locals of every simple class are restored at return, whatever the routine did
%args --quiet
10 a = 5: a% = 6: a# = 7
20 gosub *r
30 print a; a%; a#
40 end
100 *r
110   local a = 1, a%, a# = a + 2
120   print a; a%; a#
130   a = 99: a% = 98: a# = 97: return
run
---
 1  0  3 
 5  6  7 

=== parameters by value are saved per call level; a routine parameter picks the next level
%args --quiet
10 n = 10
20 print .fact(4, &*fact); n
30 end
100 *fact(n, &*k): = n * .k(n - 1, &*one)
200 *one(n, &*k): = 1
run
---
 12  10 

=== fn with a name, fn with an asterisk and the period call the same function
%args --quiet
10 def fn sq(x) = x * x: print "after def"
20 print fn sq(4); fn *sq(5); .sq(6); .cube(2) + 1
30 end
40 *cube(x) = x^3
run
---
after def
 16  25  36  9 

=== an array by address is shared, an array without & is copied
%args --quiet
10 dim b(3): b(1) = 1
20 gosub *byaddr(&b())
30 print b(1)
40 gosub *bycopy(b())
50 print b(1)
60 print a(1)
70 end
100 *byaddr(&a()): a(1) = a(1) + 10: return
200 *bycopy(a()): a(1) = 99: print a(1);: return
run
---
 11 
 99  11 
Undefined array/variable in 60 

=== simple variables by address: the routine changes the caller's variable
%args --quiet
10 x = 41: y# = 2^200
20 gosub *bump(&x): gosub *bump(&y#)
30 print x; y# - 2^200
40 end
100 *bump(&v): v = v + 1: return
110 *bumpx(&v#): v# = v# + 1: return
run
20 gosub *bump(&x): gosub *bumpx(&y#)
run
---
Type mismatch in 100 
 42  1 

=== a routine parameter redirects a gosub inside the routine, and only there
%args --quiet
10 gosub *sort(&*mycmp)
20 gosub *sort(&fn other)
30 gosub *cmp
40 end
100 *sort(&*cmp): gosub *cmp: return
200 *mycmp: print "mycmp": return
300 *other: print "other": return
run
---
mycmp
other
Undefined line number/label in 30 

=== a header spans lines with comments, local and dim; local arrays go at return
%args --quiet
10 dim t(1): t(0) = 42
20 gosub *stats(3): gosub *stats(4)
30 print t(0)
40 end
100 *stats(n)  ' the header runs over several lines
110   ' a comment line
120   local s
130   dim t(n)
140   t(0) = n: s = t(0) * 2: t(n) = s
150   print s; t(n);
160   return
run
---
 6  6  8  8  42 

=== argument and parameter lists must match
%args --quiet
20 end
100 *one(n): return
110 *none: return
120 *adr(&v): return
130 *arr(a()): return
10 gosub *one
run
10 print .one(1, 2)
run
10 gosub *none(1)
run
10 gosub *none()
run
10 gosub *one(&x)
run
10 gosub *adr(&w#)
run
10 gosub *adr(&w%)
run
10 gosub *arr(q())
run
10 gosub *adr(5)
run
---
Illegal parameter in 10 
Illegal parameter in 100 
Illegal parameter in 10 
Illegal parameter in 10 
Illegal parameter in 100 
Type mismatch in 120 
Simple short cannot be passed by address in 10 
Undefined array/variable in 10 
Illegal parameter in 120 

=== an array copy must fit in the array area; a smaller one does
%args --quiet
10 dim b(200): gosub *c(b())
20 print "done"
30 end
100 *c(a()): return
run
10 dim b(100): gosub *c(b())
run
---
Variable area full. in 100 
done

=== parameter values must fit their class
%args --quiet
20 end
100 *s(a%): = a%
10 print .s(-32767)
run
10 print .s(1.5)
run
10 print .s(32768)
run
10 print .s("x")
run
---
-32767 
Illegal parameter in 100 
Overflow in 100 
Overflow in 100 

=== a variable passed by address further up cannot be local; the refusal ends with the error
%args --quiet
10 x = 5: gosub *outer(&x)
20 end
100 *outer(&y): gosub *inner: return
200 *inner: local x: return
run
gosub *inner
print "ok"
---
There is a variable that cannot be LOCAL in 200 
ok

=== return without a value from a function, or with one from a gosub
%args --quiet
20 end
100 *v: return(5)
110 *w: return
10 gosub *v
run
10 print .w
run
return
= 1
---
Lack of return value in 100 
Lack of return value in 110 
No gosub 
No gosub 

=== the 51st routine frame is refused; an error leaves parameters with their inner values
%args --quiet
20 end
100 *r: d% = d% + 1: gosub *r
200 *f(n) = .f(n + 1)
10 gosub *r
run
print d%
10 print .f(1)
run
print n
---
Loop too complicated/illegal in 100 
 50 
Loop too complicated/illegal in 200 
 50 

=== big locals fill the 16 KB save stack long before the frame limit
%args --quiet
10 a = 2^8000: gosub *r
20 end
100 *r: local a = 2^8000: d% = d% + 1: gosub *r
run
print d%
---
Stack full in 100 
 16 

=== return checks the save stack: a call abandoned by a kept error leaves it out of step
%args --quiet
100 *q(a): return
gosub *q(1 2)
return
---
Syntax error 
Stack mismatch 

=== local belongs to the header; dim is refused in the body; a header may not run off the end
%args --quiet
20 end
100 *e: print "e";: local x: return
200 *d: print "d";: dim z(3): return
300 *last
10 local x
run
10 gosub *e
run
10 gosub *d
run
10 gosub *last
run
---
Syntax error in 10 
e
Syntax error in 100 
d
Cannot do in 200 
Illegal parameter in 300 

=== call checks its arguments; machine code cannot be run here
%args --quiet
20 end
10 call a
run
10 call b%(x)
run
10 dim c%(200): call c%(x, , y%)
run
10 dim c%(200): c%(16) = 1082: call c%(5)
run
10 dim c%(200): c%(16) = 1082: call c%(x, , y%)
run
---
Syntax error in 10 
Undefined array/variable in 10 
Undefined user routine in 10 
Syntax error in 10 
Undefined user routine in 10 

=== def in a direct line is refused
%args --quiet
def fn f(x) = x
---
Syntax error 

=== after a Break inside a function called from an expression, its return is refused
10 print 1+2*(3+.f(1))
20 end
100 *f(x): stop: = x+1
run
= 5
print 7
new
10 print 1+.f(1)
20 print "after"
100 *f(x): stop: = x+1
run
cont
run
return(5)
new
10 print 1+.f(1)
20 end
100 *f(x): gosub *g: = x+1
110 *g: stop: return
run
return
---
10 print 1+2*(3+.f(1))
20 end
100 *f(x): stop: = x+1
run
Break in 100
= 5
Cannot do 
print 7
 7 
OK 
new
OK 
10 print 1+.f(1)
20 print "after"
100 *f(x): stop: = x+1
run
Break in 100
cont
Cannot do 
run
Break in 100
return(5)
Cannot do 
new
OK 
10 print 1+.f(1)
20 end
100 *f(x): gosub *g: = x+1
110 *g: stop: return
run
Break in 110
return
Cannot do in 100 

=== a function recursing through an expression fills the calculation stack at the assignment that needs the slots
%args --quiet
100 *f: d=d+1
130 = 1 + .f
print .f
print d
---
Calculation stack full in 100 
 49 
