# The release as users download it, put into one folder by the install step:
#
#   cmake --install build/win32 --prefix dist --component release
#
# Quandor.exe plays; QuandorSetup.exe, the same bytes under a name that holds "Setup.exe",
# installs the game for all users; SHA256SUMS lists both in sha256sum's format.
install(PROGRAMS $<TARGET_FILE:Quandor> DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
install(PROGRAMS $<TARGET_FILE:Quandor> DESTINATION . RENAME QuandorSetup.exe
    COMPONENT release EXCLUDE_FROM_ALL)
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/release_sums.cmake COMPONENT release EXCLUDE_FROM_ALL)
