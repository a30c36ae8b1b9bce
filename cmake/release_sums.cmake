# Writes SHA256SUMS into a release folder: the checksums of both program files, in the format of
# sha256sum. The install step runs it on the folder it installed into; scripts/release.sh runs it
# again on a signed release:
#
#   cmake -D RELEASE_FOLDER=dist -P cmake/release_sums.cmake
if(NOT DEFINED RELEASE_FOLDER)
    set(RELEASE_FOLDER "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
endif()
set(sums "")
foreach(name IN ITEMS Quandor.exe QuandorSetup.exe)
    file(SHA256 "${RELEASE_FOLDER}/${name}" hash)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE "${RELEASE_FOLDER}/SHA256SUMS" "${sums}")
message(STATUS "Written: ${RELEASE_FOLDER}/SHA256SUMS")
