#include "setup/win32/uninstall.h"

#include <windows.h>

#include <shellapi.h>

#include "setup/install_names.h"
#include "setup/install_paths.h"
#include "setup/uninstall_entry.h"
#include "setup/win32/arguments.h"
#include "setup/win32/path_host.h"
#include "setup/win32/registry.h"
#include "setup/win32/running_games.h"
#include "text/texts.h"
#include "win32/message_box.h"

namespace {

bool uninstall_confirmed(bool german) {
    return show_message_box(nullptr, pick_text(TXT_UNINSTALL_QUESTION, german),
                            pick_text(TXT_UNINSTALL_CAPTION, german), BOX_STYLE_QUESTION,
                            BOX_ICON_SETUP) == IDYES;
}

// Without administrator rights Windows refuses the all-users shortcut, the key and the programs
// folder. A removal that is refused hands the rest to an elevated copy, where this process may
// ask for one; a shortcut or key that is not there is no refusal.
bool handed_to_elevated_copy(bool refused) {
    return refused && request_elevated_start(program_arguments().argument0,
                                             ELEVATED_UNINSTALL_PARAMETERS.text);
}

// The interpreter by its full path, in the system folder; it removes the folders after this
// process has ended.
void start_folder_removal(const PathBuffer& start_menu_folder, const PathBuffer& install_folder) {
    PathBuffer system_folder{};
    take_system_path(system_folder, GetSystemDirectoryA(system_folder.text, PATH_BUFFER_SIZE));
    PathBuffer interpreter{};
    if (!interpreter_file(system_folder, interpreter)) {
        return;
    }
    InterpreterParameters parameters{};
    uninstall_parameters(start_menu_folder, install_folder, system_folder, parameters);
    ShellExecuteA(nullptr, INTERPRETER_VERB, interpreter.text, parameters.text, system_folder.text,
                  SW_HIDE);
}

} // namespace

int run_uninstallation(bool quiet, bool german) {
    if (!quiet && !uninstall_confirmed(german)) {
        return EXIT_UNINSTALL_DECLINED;
    }
    switch_off_virtualization();
    close_running_instances();
    WindowsPathHost host;
    PathBuffer start_menu_folder{};
    compose_start_menu_folder(start_menu_folder, host);
    PathBuffer shortcut_file{};
    if (shortcut_file_in(start_menu_folder, shortcut_file) &&
        handed_to_elevated_copy(DeleteFileA(shortcut_file.text) == 0 &&
                                GetLastError() == ERROR_ACCESS_DENIED)) {
        return EXIT_ELEVATION_REQUESTED;
    }
    if (handed_to_elevated_copy(delete_registry_key(HKEY_LOCAL_MACHINE, UNINSTALL_KEY.text) ==
                                ERROR_ACCESS_DENIED)) {
        return EXIT_ELEVATION_REQUESTED;
    }
    PathBuffer install_folder{};
    compose_install_folder(install_folder, host);
    start_folder_removal(start_menu_folder, install_folder);
    return EXIT_UNINSTALL_STARTED;
}

void uninstall(bool quiet, bool german) {
    ExitProcess(static_cast<UINT>(run_uninstallation(quiet, german)));
}
