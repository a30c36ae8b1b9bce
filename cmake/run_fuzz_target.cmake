# Runs one libFuzzer target as a test:
#
#   cmake -DTARGET=FILE -DCORPUS=DIR -DWORK=DIR -DARTIFACTS=PREFIX -P cmake/run_fuzz_target.cmake
#
# The target starts from the committed seeds in CORPUS and keeps what it finds in WORK, which is
# emptied first and removed after, so the repository's seeds never grow. It runs for
# QUANDOR_FUZZ_SECONDS seconds from the environment, 10 unless given; an input that breaks it is
# left as ARTIFACTS<kind>-<hash>.

cmake_minimum_required(VERSION 3.25)

foreach(variable TARGET CORPUS WORK ARTIFACTS)
    if(NOT ${variable})
        message(FATAL_ERROR "run_fuzz_target: -D${variable}= is missing")
    endif()
endforeach()
set(seconds 10)
if(DEFINED ENV{QUANDOR_FUZZ_SECONDS})
    set(seconds $ENV{QUANDOR_FUZZ_SECONDS})
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
    COMMAND ${TARGET} -max_total_time=${seconds} -timeout=10 -print_final_stats=1
        -artifact_prefix=${ARTIFACTS} ${WORK} ${CORPUS}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK})
if(NOT result EQUAL 0)
    message("${output}")
    message(FATAL_ERROR "run_fuzz_target: ${TARGET} failed; the input is in ${ARTIFACTS}*")
endif()
string(REGEX MATCHALL "stat::(number_of_executed_units|new_units_added): *[0-9]+" stats "${output}")
list(JOIN stats "\n" stats)
message("${seconds} s\n${stats}")
