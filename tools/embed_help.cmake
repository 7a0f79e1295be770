# Writes the help texts (docs/help/*.txt, in name order) into one C++
# source as the string kHelpSource: cmake -DOUTPUT=file -DINPUTS=a|b|c -P
string(REPLACE "|" ";" INPUTS "${INPUTS}")
list(SORT INPUTS)
set(text "")
foreach(f IN LISTS INPUTS)
  file(READ "${f}" content)
  string(APPEND text "${content}\n")
endforeach()
string(FIND "${text}" ")KALMIRHELP\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "a help text holds the literal's closing delimiter")
endif()
file(WRITE "${OUTPUT}"
  "// Generated at build time from docs/help/*.txt: do not edit.\n"
  "#include \"editor/help_texts.h\"\n\n"
  "namespace kalmir {\n\n"
  "const std::string_view kHelpSource = R\"KALMIRHELP(${text})KALMIRHELP\";\n\n"
  "}  // namespace kalmir\n")
