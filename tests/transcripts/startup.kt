# Start-up with a program named on the command line. (The constants file is
# beside the interpreter in the build tree; its search and the message when
# it is missing are tested by the unit tests, which can move the program.)

=== a tail naming a .km file prints the banner, then runs it as run" would
%args prog.km
%file-crlf PROG.KM
10 print "running"
20 print 2^10
%end
%raw
---
KALMIR86(CGA) for IBM-PC version 8.8f

kalmir 0.1.0 for Linux, free software under the MIT licence
Words for long variables 540 (Words for internal calculation 540)
running
 1024 
OK 

=== the name is found in any letter case, and the program lists in canonical form
%args --quiet MiXeD.kM
%file-crlf mixed.KM
10 PRINT "mixed":? 3
%end
%raw
list
---
mixed
 3 
   10   print "mixed":print 3

=== a host path runs the file even where no drive reaches it
%# drive C: is the directory "root", so ./prog.km lies outside every drive
%env KALMIR_DRIVE_C=root
%args --quiet ./prog.km
%file root/other
%end
%file-crlf prog.km
10 print "from the host"
%end
%raw
---
from the host

=== a host path longer than 31 characters is run as it stands
%args --quiet a_directory_with_a_rather_long_name/deeper/p.km
%file-crlf a_directory_with_a_rather_long_name/deeper/p.km
10 print "long path"
%end
%raw
---
long path

=== a tail naming a missing .km file reports No file
%args --quiet none.km
%raw
---
No file 

=== a tail naming a FIFO reports No file at once
%timeout 10
%mkfifo pipe.km
%args --quiet pipe.km
---
No file 

=== a tail naming a directory reports No file
%args --quiet dir.km
%file dir.km/x
%end
---
No file 

=== a program that saves and loads on the way keeps working
%args --quiet prog.km
%file-crlf prog.km
10 print "saved"
20 asave "copy"
30 print "done"
%end
%raw
---
saved
done
%expect-file-crlf copy.KM
   10   print "saved"
   20   asave "copy"
   30   print "done"
%end
