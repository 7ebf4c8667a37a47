# A UTF-8 text file to Shift-JIS (code page 932) with CR LF line ends:
#   cmake -DINPUT=in.txt -DOUTPUT=out.txt -DICONV=/usr/bin/iconv -P shift-jis-crlf.cmake
# A character that Shift-JIS lacks fails the build rather than being lost.
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT}.utf8 "${text}")
execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 INPUT_FILE ${OUTPUT}.utf8 OUTPUT_FILE ${OUTPUT}.part
                RESULT_VARIABLE rc)
file(REMOVE ${OUTPUT}.utf8)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${INPUT}: not convertible to Shift-JIS")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
