# Runs one end-to-end script: a fresh folder, the fixtures copied in, the runner started there.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
if(FILES)
  string(REPLACE "|" ";" files "${FILES}")
  file(COPY ${files} DESTINATION "${OUT}")
endif()
execute_process(COMMAND "${RUNNER}" "${SCRIPT}" "${OUT}" WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  # A fatal message is wrapped at about 80 columns, which would split a long path and the exit
  # code; a plain message reaches CTest as one line.
  message("${SCRIPT} failed (runner exit ${rc}); its folder is ${OUT}")
  message(FATAL_ERROR "the script failed")
endif()
