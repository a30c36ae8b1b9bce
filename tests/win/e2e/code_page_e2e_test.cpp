// The setup started from a folder whose letters the ANSI code page lacks, as a download folder
// under a Cyrillic or Chinese user name on a Western Windows: run with LC_ALL=C.UTF-8, which gives
// both Wines the code page 1252.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/win/e2e/setup_machine.h"

namespace {

using namespace setup_e2e;

TEST_F(Setup, ASetupInAFolderBeyondTheCodePageInstalls) {
    ASSERT_EQ(GetACP(), 1252u) << "the test needs a code page without Cyrillic letters";
    const std::wstring staging(places_.staging.begin(), places_.staging.end()); // ASCII
    const std::wstring folder = staging + L"\\\u0417\u0430\u0433\u0440\u0443\u0437\u043A\u0438";
    const std::wstring setup = folder + L"\\QuandorSetup.exe";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << "error " << GetLastError();
    const std::wstring source(SOURCE_PROGRAM, SOURCE_PROGRAM + sizeof SOURCE_PROGRAM - 1);
    ASSERT_TRUE(CopyFileW(source.c_str(), setup.c_str(), FALSE));
    // Through the ANSI functions the folder has no name that opens it.
    char ansi[MAX_PATH];
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, setup.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr),
              0);
    ASSERT_NE(std::string(ansi).find('?'), std::string::npos) << ansi;
    ASSERT_EQ(GetFileAttributesA(ansi), INVALID_FILE_ATTRIBUTES);

    const Process p = start_wide(setup, L"/S");
    ASSERT_NE(p.handle, nullptr);
    EXPECT_EQ(exit_code(p), 0u);
    expect_installation_complete(); // the installed file is the setup byte for byte
    for (const auto& [name, value] : entry_values()) {
        EXPECT_EQ(value.bytes.find('?'), std::string::npos) << name;
    }
}

} // namespace
