# Statements that move through the text without frames: runs of comment
# lines, data skipped when executed, and eval( of a string.

=== comment lines are skipped; a run of them in one step
%args --quiet
10 rem one
20 ' two
30 rem three
40 print "after"
50 print 1:rem the rest of the line
60 ' to the end
70 print 2
80 rem the program may end in a comment
run
---
after
 1 
 2 

=== tracing shows that a run of comment lines is passed over in one jump
%args --quiet
10 rem a
20 rem b
30 rem c
40 print "x"
tron
run
run
---
$   10  $   40  x
$   10  $   40  x

=== a label before a comment keeps the line in the run
%args --quiet
10 rem a
20 *here rem b
30 print "y"
tron
run
---
$   10  $   30  y

=== data is passed over when executed
%args --quiet
10 data 1,2,"three":print "not reached"
20 print "next line"
30 data 4
run
---
next line

=== eval( executes the items of a string and resumes after it
%args --quiet
10 eval("print 6*7"):print "back"
20 eval("a=5:print a+1")
30 for i=1 to 3:eval("print i;"):next:print
40 eval("for k=1 to 3:print k;:next"):print
50 s="print 3":eval("eval(s)")
60 eval("print 1:rem a comment runs to the end of the text"):print 2
70 eval(""):eval(" "):print "empty texts do nothing"
80 eval("if 0 then print 8"):print 9
run
---
 42 
back
 6 
 1  2  3 
 1  2  3 
 3 
 1 
 2 
empty texts do nothing
 9 

=== eval( needs a string, and errors in its text are reported
%args --quiet
10 eval(5)
run
10 eval("print 1:foo bar")
run
---
Illegal parameter in 10 
 1 
Syntax error 

=== the variables of an eval( text are bound as it is encoded; a full table refuses them
%args --quiet
10 v0=0:v1=1:v2=2:v3=3:v4=4:v5=5:v6=6:v7=7:v8=8:v9=9
20 v10=10:v11=11:v12=12:v13=13:v14=14:v15=15:v16=16:v17=17:v18=18:v19=19
30 v20=20:v21=21:v22=22:v23=23:v24=24:v25=25:v26=26:v27=27:v28=28:v29=29
40 v30=30:v31=31:v32=32:v33=33:v34=34:v35=35:v36=36:v37=37:v38=38:v39=39
50 v40=40:v41=41:v42=42:v43=43:v44=44:v45=45:v46=46:v47=47:v48=48:v49=49
60 v50=50:v51=51:v52=52:v53=53:v54=54:v55=55:v56=56:v57=57:v58=58:v59=59
70 v60=60:v61=61:v62=62:v63=63:v64=64:v65=65:v66=66:v67=67:v68=68:v69=69
80 v70=70:v71=71:v72=72:v73=73:v74=74:v75=75:v76=76:v77=77:v78=78:v79=79
90 v80=80:v81=81:v82=82:v83=83:v84=84:v85=85:v86=86:v87=87:v88=88:v89=89
100 v90=90:v91=91:v92=92:v93=93:v94=94:v95=95:v96=96:v97=97:v98=98:v99=99
110 v100=100:v101=101:v102=102:v103=103:v104=104:v105=105:v106=106:v107=107:v108=108:v109=109
120 v110=110:v111=111:v112=112:v113=113:v114=114:v115=115:v116=116:v117=117:v118=118:v119=119
130 v120=120:v121=121:v122=122:v123=123:v124=124:v125=125:v126=126:v127=127:v128=128:v129=129
140 v130=130:v131=131:v132=132:v133=133:v134=134:v135=135:v136=136:v137=137:v138=138:v139=139
150 v140=140:v141=141:v142=142:v143=143:v144=144:v145=145:v146=146:v147=147:v148=148:v149=149
160 v150=150:v151=151:v152=152:v153=153:v154=154:v155=155:v156=156:v157=157:v158=158:v159=159
170 v160=160:v161=161:v162=162:v163=163:v164=164:v165=165:v166=166:v167=167:v168=168:v169=169
180 v170=170:v171=171:v172=172:v173=173:v174=174:v175=175:v176=176:v177=177:v178=178:v179=179
200 eval("print v179+1")
210 eval("w=1")
run
---
 180 
Variable area full. in 210 
