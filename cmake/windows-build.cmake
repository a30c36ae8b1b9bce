# Compiler and linker settings of the Windows builds, included before any target is made.

# Every function and datum in its own section, so the linker drops what the program never uses;
# the C++ runtime is linked in, so the program imports nothing but the system's own DLLs.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections;-fdata-sections>")
add_link_options(-static -Wl,--gc-sections "$<$<CONFIG:MinSizeRel>:-s>")

# The program needs neither; leaving them out keeps their support code out of the release file.
option(QUANDOR_NO_EXCEPTIONS "Compile without exceptions and RTTI" OFF)
if(QUANDOR_NO_EXCEPTIONS)
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-rtti>")
    # Then nothing is unwound, and the 32-bit program needs no unwind tables (the 64-bit one
    # keeps them: there they belong to the calling convention).
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fno-asynchronous-unwind-tables>")
    endif()
endif()

# The same commit gives the same file, whatever the time, the folders or the user: no link time
# in the PE header (the header's checksum then depends on the bytes alone), and no source or
# build path in the code.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(
    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=;-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
