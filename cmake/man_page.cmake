# Makes the man page of a command from its --help and --version with
# help2man, so that the page says what the command itself says; the help's
# "Exit status:" paragraph becomes a section of its own. Run as
#   cmake -DHELP2MAN=... -DCOMMAND=... -DNAME_LINE=... -DPAGE=... -P man_page.cmake
get_filename_component(directory ${PAGE} DIRECTORY)
file(MAKE_DIRECTORY ${directory})
execute_process(
  COMMAND ${HELP2MAN} --no-info --name=${NAME_LINE} --output=${PAGE}.raw ${COMMAND}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${COMMAND}")
endif()
file(READ ${PAGE}.raw text)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" text "${text}")
file(WRITE ${PAGE} "${text}")
file(REMOVE ${PAGE}.raw)
