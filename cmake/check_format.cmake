# Checks that every C++ source of the tree is laid out as .clang-format says:
#
#   cmake -DSOURCE_DIR=DIR -DCLANG_FORMAT=PROGRAM -P cmake/check_format.cmake
#
# Prints clang-format's complaints and fails when a file is not laid out; the build folders, the
# fuzzers' stored inputs and this check's own fixtures (folders named not_formatted) are left
# out. The style is always the project's own file.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT CLANG_FORMAT)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -DCLANG_FORMAT=PROGRAM -P check_format.cmake")
endif()
get_filename_component(project_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build|fuzz/corpus)/|(^|/)not_formatted/")
if(NOT sources)
    message(FATAL_ERROR "check_format: no source under ${SOURCE_DIR}")
endif()
list(LENGTH sources count)

execute_process(
    COMMAND ${CLANG_FORMAT} --style=file:${project_dir}/.clang-format --dry-run -Werror ${sources}
    WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "check_format: sources not laid out by .clang-format (run clang-format -i)")
endif()
message("check_format: ${count} sources, every one laid out")
