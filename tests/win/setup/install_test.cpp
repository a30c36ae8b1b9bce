// Installation: the install date, and the steps as Windows receives their calls on a made-up
// machine.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/install.h"
#include "tests/common/written_texts.h"
#include "tests/win/setup/made_up_machine.h"

namespace {

using made_up::calls;
using made_up::machine;
using made_up::SetupSteps;

std::string date_digits(const SYSTEMTIME& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", t.wYear, t.wMonth, t.wDay);
    return text;
}

TEST(InstallDate, IsTodayAsEightDigits) {
    SYSTEMTIME before{};
    GetLocalTime(&before);
    InstallDateBuffer date{};
    ASSERT_TRUE(install_date_text(date));
    SYSTEMTIME after{};
    GetLocalTime(&after);
    const std::string text = date.text;
    // Either side of a midnight that falls between the two readings.
    EXPECT_TRUE(text == date_digits(before) || text == date_digits(after)) << text;
}

using Installation = SetupSteps;

TEST_F(Installation, ACopiedProgramLosesItsDownloadMarkBeforeTheEntryIsWritten) {
    EXPECT_EQ(run_installation(true, false), EXIT_INSTALL_ENDED);
    ASSERT_FALSE(install_folder.empty());
    EXPECT_EQ(calls_of({"CopyFileA"}),
              (std::vector<std::string>{"CopyFileA " + program_ + " " + program_file + " 0"}));
    EXPECT_EQ(calls_of({"DeleteFileA"}),
              (std::vector<std::string>{"DeleteFileA " + program_file + ":Zone.Identifier"}));
    EXPECT_LT(first_index("CopyFileA"), first_index("DeleteFileA"));
    EXPECT_LT(first_index("DeleteFileA"), first_index("RegCreateKeyExA"));
    EXPECT_EQ(calls_of({"RegCreateKeyExA"}).size(), 12u);
    EXPECT_TRUE(calls_of({"ShellExecuteA", "ShellExecuteW", "CopyFileW"}).empty());
}

// A copy refused because the file is in use (a game started from the install folder) is made
// once more after running games were asked to close; any other failure goes to one elevated copy
// where this process may ask for one, and to a box for the user where it may not. The marker must
// be set when the elevated copy starts: where elevation changes nothing (UAC off), it is all that
// keeps the copy from asking again, without end.
TEST_F(Installation, WhatFollowsTheCopy) {
    const std::string copy = "CopyFileA " + program_ + " " + program_file + " 0";
    const std::string find = "FindWindowA QuandorCls";
    const std::string quit = "PostMessageA game 18";
    const std::string destroy = "PostMessageA game 2";
    const std::string elevate = "ShellExecuteA runas " + program_ + " [/S] show 1 marker 1";
    const std::string question = "MessageBox Installation style 65667 icon i";
    const std::string failure = "MessageBox Installation style 65664 icon i";
    const struct {
        const char* name;
        std::deque<DWORD> copy_errors;
        DWORD elevated;
        bool started_for_elevation;
        bool quiet;
        int code;
        std::vector<std::string> calls;
    } cases[] = {
        {"copied", {}, 0, false, true, EXIT_INSTALL_ENDED, {copy, find, quit, find, destroy}},
        {"in_use_then_copied_after_the_game_closed",
         {ERROR_SHARING_VIOLATION},
         0,
         false,
         true,
         EXIT_INSTALL_ENDED,
         {copy, find, quit, find, destroy, copy, find, quit, find, destroy}},
        {"still_in_use_goes_to_an_elevated_copy",
         {ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION},
         0,
         false,
         true,
         EXIT_INSTALL_FAILED,
         {copy, find, quit, find, destroy, copy, elevate}},
        {"refused_goes_to_an_elevated_copy_and_closes_no_game",
         {ERROR_ACCESS_DENIED},
         0,
         false,
         true,
         EXIT_ELEVATION_REQUESTED,
         {copy, elevate}},
        {"elevated_and_quiet_ends_without_a_word",
         {ERROR_ACCESS_DENIED},
         1,
         false,
         true,
         EXIT_INSTALL_FAILED,
         {copy}},
        {"elevated_says_why",
         {ERROR_PATH_NOT_FOUND},
         1,
         false,
         false,
         EXIT_INSTALL_FAILED,
         {question, copy, failure}},
        {"started_for_elevation_says_why",
         {ERROR_ACCESS_DENIED},
         0,
         true,
         false,
         EXIT_INSTALL_FAILED,
         {question, copy, failure}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        machine.copy_errors = c.copy_errors;
        machine.elevated = c.elevated;
        machine.game_running = true;
        SetEnvironmentVariableA(made_up::MARKER, c.started_for_elevation ? "1" : nullptr);
        EXPECT_EQ(run_installation(c.quiet, false), c.code);
        EXPECT_EQ(
            calls_of({"CopyFileA", "FindWindowA", "PostMessageA", "ShellExecuteA", "MessageBox"}),
            c.calls);
        if (c.code != EXIT_INSTALL_ENDED) {
            EXPECT_TRUE(calls_of({"DeleteFileA", "RegCreateKeyExA"}).empty());
        }
    }
}

TEST_F(Installation, TheFailureBoxNamesTheInstallFolderInTheUsersLanguage) {
    machine.elevated = 1;
    const std::u16string folder(install_folder.begin(), install_folder.end()); // ASCII
    for (const bool german : {false, true}) {
        SCOPED_TRACE(german ? "German" : "English");
        machine.copy_errors = {ERROR_ACCESS_DENIED};
        made_up::last_box_text.clear();
        EXPECT_EQ(run_installation(true, german), EXIT_INSTALL_FAILED);
        EXPECT_TRUE(made_up::last_box_text.empty()) << "quiet shows nothing";
        machine.copy_errors = {ERROR_ACCESS_DENIED};
        EXPECT_EQ(run_installation(false, german), EXIT_INSTALL_FAILED);
        const std::u16string shown(made_up::last_box_text.begin(), made_up::last_box_text.end());
        EXPECT_EQ(shown, written::install_failed_box(folder, german));
    }
}

// A 32-bit program run without administrator rights has its writes to the programs folder
// redirected into the user's VirtualStore, where they stay for good.
TEST_F(Installation, SwitchesVirtualizationOffBeforeItsFirstWrite) {
    EXPECT_EQ(run_installation(true, false), EXIT_INSTALL_ENDED);
    EXPECT_EQ(calls_of({"OpenProcessToken", "SetTokenInformation"}),
              (std::vector<std::string>{"OpenProcessToken adjust-default of this process",
                                        "SetTokenInformation 24 size 4 value 0"}));
    ASSERT_GE(first_index("CreateDirectoryA"), 0);
    EXPECT_LT(first_index("SetTokenInformation"), first_index("CreateDirectoryA"));
}

// GetModuleFileNameA gives a "?" for each letter the ANSI code page lacks, and names no file.
TEST_F(Installation, AProgramBeyondTheCodePageIsCopiedAndRestartedByItsUtf16Path) {
    machine.module_path = "C:\\????????\\QuandorSetup.exe";
    machine.wide_module_path =
        L"C:\\\u0417\u0430\u0433\u0440\u0443\u0437\u043A\u0438\\QuandorSetup.exe";
    const std::string wide_program = "C:\\Загрузки\\QuandorSetup.exe";
    const struct {
        const char* name;
        std::deque<DWORD> copy_errors;
        int code;
        std::vector<std::string> calls;
    } cases[] = {
        {"copied",
         {},
         EXIT_INSTALL_ENDED,
         {"CopyFileW " + wide_program + " " + program_file + " 0"}},
        {"refused",
         {ERROR_ACCESS_DENIED},
         EXIT_ELEVATION_REQUESTED,
         {"CopyFileW " + wide_program + " " + program_file + " 0",
          "ShellExecuteW runas " + wide_program + " [/S] show 1 marker 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        SetEnvironmentVariableA(made_up::MARKER, nullptr);
        machine.copy_errors = c.copy_errors;
        EXPECT_EQ(run_installation(true, false), c.code);
        EXPECT_EQ(calls_of({"CopyFileA", "CopyFileW", "ShellExecuteA", "ShellExecuteW"}), c.calls);
    }
}

} // namespace
