// The start-up decision on Windows, as the game starts: it returns to the game and touches
// nothing of the machine or of the process's token.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/win32/startup.h"
#include "tests/win/setup/made_up_machine.h"

namespace {

using made_up::calls;
using Startup = made_up::SetupSteps;

// The program file here is named like no setup, and the command line asks for no uninstallation.
TEST_F(Startup, TheGameKeepsItsTokenAsItIs) {
    check_startup_mode(false);
    EXPECT_TRUE(calls_of({"OpenProcessToken", "SetTokenInformation"}).empty());
    EXPECT_TRUE(calls.empty()) << calls.front();
}

} // namespace
