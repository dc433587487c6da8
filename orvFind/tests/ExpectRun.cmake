# Runs PROGRAM with the "|"-separated ARGS and checks its exit code (CODE) and that its standard
# output matches the regular expression OUTPUT and its standard error ERROR (when given).
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
if(NOT code EQUAL CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${CODE}\n${out}\n${err}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
    message(FATAL_ERROR "output does not match '${OUTPUT}':\n${out}")
endif()
if(DEFINED ERROR AND NOT err MATCHES "${ERROR}")
    message(FATAL_ERROR "standard error does not match '${ERROR}':\n${err}")
endif()
