// Uninstallation: the steps as Windows receives their calls on a made-up machine.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/uninstall.h"
#include "tests/win/setup/made_up_machine.h"

namespace {

using made_up::calls;
using made_up::machine;
using Uninstallation = made_up::SetupSteps;

// Each case sets the made-up machine's answers and compares only the deleting and launching calls,
// in order. A not-found answer means nothing to remove. An access refusal in a process that is
// neither elevated nor marked stops the removal and launches one elevated copy with /Uninstall
// /Quiet. An elevated or marked process goes through every step whatever it is refused.
TEST_F(Uninstallation, HandsARefusedRemovalToOneElevatedCopy) {
    const std::string system = made_up::system_folder();
    const std::string delete_shortcut =
        "DeleteFileA " + start_menu_folder + "\\Quandor (Ombrisk).lnk";
    const std::string delete_key =
        "delete key SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quandor in HKLM";
    // The interpreter by its full path and in the system folder, removing the Start-menu folder,
    // then trying the install folder until it has gone, for about ten seconds at most.
    const std::string remove_folders =
        "ShellExecuteA open " + system + "\\cmd.exe [/c RD /S /Q \"" + start_menu_folder +
        "\" & FOR /L %i IN (1,1,10) DO (RD /S /Q \"" + install_folder + "\" & (IF NOT EXIST \"" +
        install_folder + "\" EXIT) & \"" + system + "\\ping.exe\" -n 2 127.0.0.1 >NUL)] in " +
        system + " show 0";
    // marker 1 here, though no case sets it before this call, shows the copy is launched with the
    // marker variable set.
    const std::string elevate =
        "ShellExecuteA runas " + program_ + " [/Uninstall /Quiet] show 1 marker 1";
    const struct {
        const char* name;
        DWORD shortcut_error;
        LSTATUS key_status;
        DWORD elevated;
        bool started_for_elevation;
        int code;
        std::vector<std::string> calls;
    } cases[] = {
        {"allowed",
         ERROR_SUCCESS,
         ERROR_SUCCESS,
         0,
         false,
         EXIT_UNINSTALL_STARTED,
         {delete_shortcut, delete_key, remove_folders + " marker none"}},
        {"nothing_installed_is_no_refusal",
         ERROR_PATH_NOT_FOUND,
         ERROR_FILE_NOT_FOUND,
         0,
         false,
         EXIT_UNINSTALL_STARTED,
         {delete_shortcut, delete_key, remove_folders + " marker none"}},
        {"shortcut_refused",
         ERROR_ACCESS_DENIED,
         ERROR_ACCESS_DENIED,
         0,
         false,
         EXIT_ELEVATION_REQUESTED,
         {delete_shortcut, elevate}},
        {"key_refused",
         ERROR_SUCCESS,
         ERROR_ACCESS_DENIED,
         0,
         false,
         EXIT_ELEVATION_REQUESTED,
         {delete_shortcut, delete_key, elevate}},
        {"elevated_tries_every_step",
         ERROR_ACCESS_DENIED,
         ERROR_ACCESS_DENIED,
         1,
         false,
         EXIT_UNINSTALL_STARTED,
         {delete_shortcut, delete_key, remove_folders + " marker none"}},
        {"started_for_elevation_asks_no_more",
         ERROR_ACCESS_DENIED,
         ERROR_ACCESS_DENIED,
         0,
         true,
         EXIT_UNINSTALL_STARTED,
         {delete_shortcut, delete_key, remove_folders + " marker 1"}},
    };
    // With the shortcut refused, the key is never tried. With the key refused, the shortcut
    // deletion before it still happens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        machine.shortcut_error = c.shortcut_error;
        machine.key_status = c.key_status;
        machine.elevated = c.elevated;
        // nullptr removes the variable, so one case's marker cannot carry into the next.
        SetEnvironmentVariableA(made_up::MARKER, c.started_for_elevation ? "1" : nullptr);
        EXPECT_EQ(run_uninstallation(true, false), c.code);
        EXPECT_EQ(calls_of({"DeleteFileA", "delete", "ShellExecuteA", "ShellExecuteW"}), c.calls);
    }
}

// The removal of the shortcut is the uninstallation's first write.
TEST_F(Uninstallation, SwitchesVirtualizationOffBeforeItsFirstWrite) {
    // The token of this process is opened for adjust-default and given a 4-byte value of 0. The
    // deletion is asserted present first, since a missing call would give a negative index that
    // passes the less-than check.
    EXPECT_EQ(run_uninstallation(true, false), EXIT_UNINSTALL_STARTED);
    EXPECT_EQ(calls_of({"OpenProcessToken", "SetTokenInformation"}),
              (std::vector<std::string>{"OpenProcessToken adjust-default of this process",
                                        "SetTokenInformation 24 size 4 value 0"}));
    ASSERT_GE(first_index("DeleteFileA"), 0);
    EXPECT_LT(first_index("SetTokenInformation"), first_index("DeleteFileA"));
}

} // namespace
