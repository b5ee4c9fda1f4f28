# cmake -DPROGRAM=path -DNAME=name -DPAGE=page.1 -DSOURCE=its source -DVERSION=v -P CheckManualPage.cmake
#
# A program's manual page stays true to the program: every option its --help names is documented
# in the page, the page names the program and carries the version its --version prints, and man
# formats the page without a warning.
set(faults)

if(NOT EXISTS "${PAGE}")
  message(FATAL_ERROR "${NAME} has no manual page: write ${SOURCE} (see data/man/ for the form)")
endif()
file(READ "${PAGE}" page)
# The page's text as a reader sees it: hyphens unescaped, font changes and joins dropped.
string(REPLACE "\\-" "-" text "${page}")
string(REGEX REPLACE "\\\\f[BIRP]" "" text "${text}")
string(REPLACE "\\&" "" text "${text}")
string(REPLACE "\\c" "" text "${text}")

execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE code OUTPUT_VARIABLE help ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${NAME} --help ended with ${code}: ${errors}")
endif()
# An option is a word of one or two hyphens and a letter that follows a space, a bracket, a bar,
# a comma or the line's start. Brackets and semicolons, which lists of CMake give a meaning, are
# spaces here.
string(REGEX REPLACE "[][;\n]" " " words " ${help}")
string(REGEX MATCHALL "[ |,(]--?[A-Za-z][A-Za-z0-9-]*" options "${words}")
list(TRANSFORM options REPLACE "^[ |,(]" "")
list(REMOVE_DUPLICATES options)
if(NOT options)
  list(APPEND faults "${NAME} --help names no option at all; the check would prove nothing")
endif()
foreach(option IN LISTS options)
  if(NOT text MATCHES "(^|[^A-Za-z0-9-])${option}([^A-Za-z0-9-]|$)")
    list(APPEND faults "${NAME} --help names ${option}, which its manual page ${SOURCE} does not document")
  endif()
endforeach()

string(REGEX MATCH "\n\\.SH NAME\n[^\n]*" names "${text}")
if(NOT names MATCHES "(^|[^A-Za-z0-9-])${NAME}([^A-Za-z0-9-]|$)")
  list(APPEND faults "the NAME section of ${SOURCE} does not name ${NAME}")
endif()

execute_process(COMMAND "${PROGRAM}" --version RESULT_VARIABLE code OUTPUT_VARIABLE version)
if(NOT code EQUAL 0 OR NOT version STREQUAL "${NAME} ${VERSION}\n")
  string(STRIP "${version}" version)
  list(APPEND faults "${NAME} --version prints '${version}', not '${NAME} ${VERSION}'")
endif()
if(NOT page MATCHES "^\\.TH [^\n]*\"Vexa 3D ${VERSION}\"")
  list(APPEND faults "the .TH line of ${SOURCE} does not give the version \"Vexa 3D ${VERSION}\"")
endif()

# As lintian checks a page: man's own warnings.
find_program(MAN man)
if(MAN)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
                          "${MAN}" --warnings -E UTF-8 -l -Tutf8 -Z "${PAGE}"
                  OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT warnings STREQUAL "")
    list(APPEND faults "man warns about ${SOURCE}: ${warnings}")
  endif()
endif()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "\n  ${faults}")
endif()
message(STATUS "${NAME}: ${PAGE} documents ${options}")
