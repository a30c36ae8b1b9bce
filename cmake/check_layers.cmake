# Checks the includes of every program source against the directions of the house:
#
#   cmake -DSOURCE_DIR=DIR -P cmake/check_layers.cmake
#
# Prints one line for each include against the table below and fails when there is any. Tests
# are not program sources and are not read.

# Each folder with what its sources may include: whole folders (their own files, not those of
# their subfolders) or single headers. A source belongs to the longest folder that holds it.
set(LAYERS
    "engine       : engine"
    "engine/search: engine/search engine"
    "text         : text engine res/product.h"
    "flow         : flow engine text"
    "ui           : ui flow engine text"
    "ui/win32     : ui/win32 win32 ui flow engine text"
    "setup        : setup text res/product.h"
    "setup/win32  : setup/win32 win32 setup text"
    "win32        : win32"
    "app          : app win32 ui/win32 setup/win32 flow text"
    "res          : res res/product.h"
    "tools        : tools engine"
    "bench        : bench engine engine/search"
    "fuzz         : fuzz setup"
)
# Only these folders speak to Windows: <...h> headers of the platform are theirs alone.
set(PLATFORM_LAYERS win32 ui/win32 setup/win32 app)
# Headers in angle brackets that are no part of the platform: libraries and compiler intrinsics.
set(PORTABLE_LIBRARY_HEADERS benchmark/benchmark.h fuzzer/FuzzedDataProvider.h immintrin.h cpuid.h)

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -P check_layers.cmake")
endif()

set(layer_names)
foreach(row IN LISTS LAYERS)
    string(REGEX MATCH "^([^ :]+) *: *(.*)$" matched "${row}")
    set(layer ${CMAKE_MATCH_1})
    string(REPLACE " " ";" allowed "${CMAKE_MATCH_2}")
    list(APPEND layer_names ${layer})
    set(allowed_${layer} ${allowed})
endforeach()

# The layer of a source: the longest folder of the table that holds it.
function(layer_of relative out)
    set(found "")
    foreach(layer IN LISTS layer_names)
        string(LENGTH "${layer}" length)
        string(LENGTH "${found}" found_length)
        if(relative MATCHES "^${layer}/" AND length GREATER found_length)
            set(found ${layer})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults 0)
set(checked 0)
foreach(layer IN LISTS layer_names)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
        ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.rc)
    foreach(source IN LISTS sources)
        layer_of(${source} owner)
        if(NOT owner STREQUAL layer)
            continue() # read with the deeper folder it belongs to
        endif()
        math(EXPR checked "${checked} + 1")
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX MATCH "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]" matched "${line}")
            set(bracket ${CMAKE_MATCH_1})
            set(header ${CMAKE_MATCH_2})
            if(bracket STREQUAL "<")
                if(header MATCHES "\\.h$" AND NOT layer IN_LIST PLATFORM_LAYERS
                   AND NOT header IN_LIST PORTABLE_LIBRARY_HEADERS)
                    message("${source}: includes <${header}>, a platform header outside win32/ and app/")
                    math(EXPR faults "${faults} + 1")
                endif()
                continue()
            endif()
            get_filename_component(folder "${header}" DIRECTORY)
            if(NOT header IN_LIST allowed_${layer} AND NOT folder IN_LIST allowed_${layer})
                message("${source}: includes \"${header}\", which ${layer}/ may not use")
                math(EXPR faults "${faults} + 1")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "check_layers: no program source under ${SOURCE_DIR}")
endif()
if(faults GREATER 0)
    message(FATAL_ERROR "check_layers: ${faults} includes against the directions of the house")
endif()
message("check_layers: ${checked} sources, every include in its direction")
