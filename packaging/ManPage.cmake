# Writes the man page of mdrE5cli from the usage the tool prints.
# cmake -DCLI=path/to/mdrE5cli -DVERSION=5.0 -DOUT=mdrE5cli.1 -P ManPage.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${CLI}
  ERROR_VARIABLE usage OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT usage MATCHES "usage: mdrE5cli")
  message(FATAL_ERROR "mdrE5cli printed no usage (${result}): ${usage}")
endif()
# The first line is the refusal ("no command"); the usage follows.
string(FIND "${usage}" "\n" first_break)
math(EXPR first_break "${first_break} + 1")
string(SUBSTRING "${usage}" ${first_break} -1 usage)
# Escape roff: backslashes first, then leading dots and quotes.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REGEX REPLACE "\n([.'])" "\n\\\\&\\1" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
file(WRITE ${OUT} ".TH MDRE5CLI 1 \"\" \"mdrE5 ${VERSION}\" \"User Commands\"
.SH NAME
mdrE5cli \\- the headless tool of the mdrE5 bookkeeping program
.SH SYNOPSIS
.B mdrE5cli
[\\fB\\-\\-program\\-dir\\fR \\fIDIR\\fR] \\fICOMMAND\\fR ...
.br
.B mdrE5cli \\-\\-version
.SH DESCRIPTION
.B mdrE5cli
runs the services of the desktop program \\fBmdrE5\\fR without windows, on the program
folder given by \\fB\\-\\-program\\-dir\\fR (default: the current directory), which holds
\\fIHM.db\\fR. Rows go to standard output, tab-separated; the program's messages go to
standard error. Destructive commands need \\fB\\-\\-yes\\fR.
.SH COMMANDS
.nf
${usage}.fi
.SH EXIT STATUS
0 done, 1 refused with a message, 2 a usage error.
.SH SEE ALSO
the desktop program \\fBmdrE5\\fR and its Japanese manual in /usr/share/doc/mdre5/manual/index.html.
")
