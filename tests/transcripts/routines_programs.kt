# Programs written the way number theorists write them: labelled functions
# with locals, recursion, parameters by address and tables in data lines.
# They need for/next, while/wend and if from the control-flow statements.

=== totients, divisor sums and gcds of a table, factorials and Fibonacci numbers
%args --quiet
10 ' number theory with routines
20 for i% = 1 to 5
30   read n
40   print n; .phi(n); .sigma(n); .gcdr(n, 360)
50 next
60 print .fact(20); .fib(15)
70 restore *primes
80 s = 0
90 for i% = 1 to 6: read p: s = s + p: next
100 print s; n
110 end
200 data 12, 97, 360, 1001, 2^12
210 *primes: data 2, 3, 5, 7, 11, 13
300 *phi(n)  ' Euler's totient by trial division
310   local p, r
320   r = n: p = 2
330   while p * p <= n
340     if n @ p = 0 then r = r \ p * (p - 1): gosub *strip(&n, p)
350     p = p + 1
360   wend
370   if n > 1 then r = r \ n * (n - 1)
380   return(r)
400 *strip(&m, q)
410   while m @ q = 0: m = m \ q: wend
420   return
500 *sigma(n)
510   local d, s
520   for d = 1 to n: if n @ d = 0 then s = s + d
530   next
540   = s
600 *gcdr(a, b)
610   if b = 0 then return(a)
620   return(.gcdr(b, a @ b))
700 *fact(n)
710   if n = 0 then return(1)
720   return(n * .fact(n - 1))
800 *fib(n)
810   if n < 2 then return(n)
820   = .fib(n - 1) + .fib(n - 2)
run
---
 12  4  28  12 
 97  96  98  1 
 360  96  1170  360 
 1001  720  1344  1 
 4096  2048  8191  8 
 2432902008176640000  610 
 41  4096 

=== a sort routine that takes its comparison as a routine parameter
%args --quiet
10 dim a(6)
20 for i% = 0 to 6: read a(i%): next
30 gosub *sort(&a(), 6, &*less): gosub *show(a())
40 gosub *sort(&a(), 6, &*greater): gosub *show(a())
50 end
60 data 31, 4, 15, 9, 26, 5, 3
100 *sort(&v(), n, &*before)  ' insertion sort in the order `before` gives
110   local i, j, t
120   for i = 1 to n
130     j = i
140     while j > 0
150       if .before(v(j), v(j - 1)) then t = v(j): v(j) = v(j - 1): v(j - 1) = t: j = j - 1 else j = 0
160     wend
170   next
180   return
200 *less(x, y) = x < y
210 *greater(x, y) = x > y
300 *show(w())
310   local k
320   for k = 0 to 6: print w(k);: next: print
330   return
run
---
 3  4  5  9  15  26  31 
 31  26  15  9  5  4  3 
