# freeze and melt within one session: the frozen state comes back whatever
# changed in between; a stopped program goes on with cont after a melt; the
# file names; the refusals. (Melting in another process, damaged files and
# reopened data files: tests/oracle/freeze_melt_test.py.)

=== variables, arrays, precision, modulus, the program and the print = file come back
10 print "x"
point 6:modulus=5:a=5:b#=2^100:dim c(3):c(2)=7:print = "o.txt"+print
freeze
new:point 4:modulus=0:a=6:print = print
melt
print a,b#,c(2),1/3,(_x+4)^2
print = print
list
---
10 print "x"
point 6:modulus=5:a=5:b#=2^100:dim c(3):c(2)=7:print = "o.txt"+print
Words for fractionals 6 (Decimals for display 28)
OK 
freeze
OK 
new:point 4:modulus=0:a=6:print = print
OK 
melt
OK 
print a,b#,c(2),1/3,(_x+4)^2
 5       1267650600228229401496703205376         7       0.3333333333333333333333333333          X^2 + 3*X + 1 
OK 
print = print
OK 
list
   10   print "x"
OK 
%expect-file-hex o.txt 20 35 20 09 20 31 32 36 37 36 35 30 36 30 30 32 32 38 32 32 39 34 30 31 34 39 36 37 30 33 32 30 35 33 37 36 20 09 20 37 20 09 20 30 2e 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 20 09 20 58 5e 32 20 2b 20 33 2a 58 20 2b 20 31 20 0d 0a

=== a program stopped inside nested loops of a routine with a local goes on after melt
10 s=0:gosub *r(2)
20 print "end";s
30 end
40 *r(n):local k
50 for k=1 to n:for j=1 to 3
60 s=s+k*10+j:if k=2 and j=1 then stop
70 next:next:return
run
freeze "b"
s=0:k=99
melt "b"
print s,k
cont
---
10 s=0:gosub *r(2)
20 print "end";s
30 end
40 *r(n):local k
50 for k=1 to n:for j=1 to 3
60 s=s+k*10+j:if k=2 and j=1 then stop
70 next:next:return
run
Break in 60
freeze "b"
OK 
s=0:k=99
OK 
melt "b"
OK 
print s,k
 57      2 
OK 
cont
end 102 
OK 

=== a program that freezes itself stops there: cont goes on, each melt goes back there (to the cursor after " 1  2 ")
10 for i=1 to 3
20 print i;
30 if i=2 then freeze "c"
40 next
50 print "done"
run
cont
melt "c"
cont
---
10 for i=1 to 3
20 print i;
30 if i=2 then freeze "c"
40 next
50 print "done"
run
 1  2 
OK 
cont
 3 done
OK 
melt "c"

OK 
cont
 3 done
OK 

=== file names: .ICE by default, KM.ICE for none or a drive or directory alone
%env KALMIR_DRIVE_A=adrive
%file adrive/keep
%end
%file sub/keep
%end
10 print "p"
a=1
freeze "sub\"
freeze "st"
freeze "A:"
freeze "dot.x"
a=2
melt "sub\KM.ICE"
print a
a=2
melt "ST.ICE"
print a
a=2
melt "A:"
print a
a=2
melt "dot.x"
print a
melt
---
10 print "p"
a=1
OK 
freeze "sub\"
OK 
freeze "st"
OK 
freeze "A:"
OK 
freeze "dot.x"
OK 
a=2
OK 
melt "sub\KM.ICE"
OK 
print a
 1 
OK 
a=2
OK 
melt "ST.ICE"
OK 
print a
 1 
OK 
a=2
OK 
melt "A:"
OK 
print a
 1 
OK 
a=2
OK 
melt "dot.x"
OK 
print a
 1 
OK 
melt
No file 

=== a foreign or empty file cannot be melted and changes nothing; a missing one is "No file"
%file JUNK.ICE
not a frozen state
%end
%file-hex EMPTY.ICE
10 a=1
a=3
melt "junk"
melt "empty"
melt "none"
print a
list
---
10 a=1
a=3
OK 
melt "junk"
Cannot melt 
melt "empty"
Cannot melt 
melt "none"
No file 
print a
 3 
OK 
list
   10   A=1
OK 

=== melt is refused while a data file is open; after close it works
10 print "p"
a=1
freeze
a=2
open "d.txt" for output as #3
melt
print a
close
melt
print a
---
10 print "p"
a=1
OK 
freeze
OK 
a=2
OK 
open "d.txt" for output as #3
OK 
melt
Opened file exists 
print a
 2 
OK 
close
OK 
melt
OK 
print a
 1 
OK 

=== nothing is frozen while expanded-memory arrays exist, nor an empty program
dim ema(3)
10 print 1
freeze
new
freeze
---
dim ema(3)
OK 
10 print 1
freeze
cannot freeze including ema-arrays
OK 
new
OK 
freeze
No program to save 
%expect-no-file KM.ICE

=== melt is refused at a step prompt and inside a function called from an expression
10 x=7
20 print fn f(1)
30 end
40 *f(a):melt:return(a)
freeze
tron stop
run
melt
troff
run
---
10 x=7
20 print fn f(1)
30 end
40 *f(a):melt:return(a)
freeze
OK 
tron stop
OK 
run
$   10   X=7
melt
Cannot do 
OK 
troff
OK 
run
Cannot do in 40 
