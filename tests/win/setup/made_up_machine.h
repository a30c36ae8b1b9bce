// Installation and uninstallation run in this process against a machine the hooks make up: every
// call that would change the machine, start a process, wait or ask the user is recorded and
// answered as that machine would, nothing is written, no game is closed and no process is started.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/import_hook.h"

namespace made_up {

// The state the hooks answer from; SetUp resets it to these defaults before each test, and tests
// change fields between cases.
struct Machine {
    // What each copy of the program file meets, in turn; ERROR_SUCCESS copies. Once they are used
    // up, every copy succeeds.
    std::deque<DWORD> copy_errors;
    // A stream path such as one ending in ":Zone.Identifier" never meets this; delete_file answers
    // those with success.
    DWORD shortcut_error = ERROR_SUCCESS; // what deleting the shortcut meets
    LSTATUS key_status = ERROR_SUCCESS;   // what deleting the key answers
    // Copied into TokenIsElevated by the elevation hook; 0 reads as a limited process.
    DWORD elevated = 0;
    bool game_running = false; // FindWindowA finds a game
    // The program's own path as GetModuleFileNameA and ...W give it; empty: the real one.
    std::string module_path;
    std::wstring wide_module_path;
};

// Shared by every hook and the fixture, since the hooks are plain functions with no object to
// reach.
inline Machine machine;
// Each recorded call is one line starting with its kind and a space, which is what calls_of and
// first_index match on.
inline std::vector<std::string> calls;
// Holds the text of the most recent message box only; tests clear it to tell whether any box
// appeared.
inline std::wstring last_box_text;
inline ImportHook<decltype(&GetTokenInformation)>* token_hook = nullptr;
inline ImportHook<decltype(&GetModuleFileNameA)>* module_hook = nullptr;
inline ImportHook<decltype(&GetModuleFileNameW)>* wide_module_hook = nullptr;
inline ImportHook<decltype(&OpenProcessToken)>* open_token_hook = nullptr;
inline constexpr char MARKER[] = "QUANDOR_ELEVATION_REQUESTED";
inline constexpr char COMMAND_LINE[] = "QuandorSetup.exe /S";
// A window handle that FindWindowA gives for a running game; nothing is ever sent to it.
inline const HWND GAME_WINDOW = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x4242));

// With -1 as length the result includes the terminator, so std::string(out) ends there; text too
// long for 2048 bytes, or not convertible, gives 0 and is recorded as "(unconvertible)".
inline std::string utf8(const wchar_t* text) {
    char out[2048];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
    return bytes > 0 ? std::string(out) : std::string("(unconvertible)");
}

// GetEnvironmentVariableA returns 0 when the variable is absent and the needed size, at least 16,
// when it does not fit; both read as "none", while a set "1" gives length 1 and "1".
inline std::string marker_value() {
    char value[16];
    const DWORD length = GetEnvironmentVariableA(MARKER, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : "none";
}

// Shared by the ANSI and wide copy hooks, so both draw from one queue: with copy_errors
// {ERROR_SHARING_VIOLATION, ERROR_SHARING_VIOLATION} the first two copies fail and the third
// succeeds.
inline BOOL copy_result(const std::string& call) {
    calls.push_back(call);
    DWORD error = ERROR_SUCCESS;
    if (!machine.copy_errors.empty()) {
        error = machine.copy_errors.front();
        machine.copy_errors.pop_front();
    }
    // Set even on success so the caller's GetLastError sees this copy's error, not one left by an
    // earlier call.
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}

// std::to_string of FALSE gives "0", the ending the tests expect on each copy line.
inline BOOL WINAPI copy_file(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
    return copy_result(std::string("CopyFileA ") + from + " " + to + " " +
                       std::to_string(fail_if_exists));
}

// Paths are recorded as UTF-8, so a path outside the ANSI code page shows its real letters rather
// than question marks.
inline BOOL WINAPI copy_file_wide(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
    return copy_result("CopyFileW " + utf8(from) + " " + utf8(to) + " " +
                       std::to_string(fail_if_exists));
}

inline BOOL WINAPI delete_file(LPCSTR path) {
    calls.push_back(std::string("DeleteFileA ") + path);
    // Streams are not the shortcut; their result is not looked at anyway.
    const bool stream = std::strlen(path) > 2 && std::strchr(path + 2, ':') != nullptr;
    const DWORD error = stream ? ERROR_SUCCESS : machine.shortcut_error;
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}

// Every folder creation succeeds without touching the disk.
inline BOOL WINAPI create_folder(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    calls.push_back(std::string("CreateDirectoryA ") + path);
    return TRUE;
}

inline LSTATUS WINAPI create_key(HKEY, LPCSTR path, DWORD, LPSTR, DWORD, REGSAM,
                                 LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD) {
    calls.push_back(std::string("RegCreateKeyExA ") + path);
    return ERROR_ACCESS_DENIED; // so no value is set
}

// Records whether the key was under HKLM, and answers with machine.key_status whatever the path.
inline LSTATUS WINAPI delete_key(HKEY root, LPCSTR path) {
    calls.push_back(std::string("delete key ") + path +
                    (root == HKEY_LOCAL_MACHINE ? " in HKLM" : " elsewhere"));
    return machine.key_status;
}

#ifdef _WIN64
// Only a deletion in the 32-bit registry view is recorded and answered from the machine; any other
// view gets ERROR_INVALID_PARAMETER and leaves no record.
inline LSTATUS WINAPI delete_key_ex(HKEY root, LPCSTR path, REGSAM view, DWORD) {
    return view == KEY_WOW64_32KEY ? delete_key(root, path) : ERROR_INVALID_PARAMETER;
}
#endif

// The record leaves out a null owner or folder, and ends with the marker as it stands at the call,
// showing whether it was set before the elevated copy would start.
inline HINSTANCE WINAPI shell_execute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                      LPCSTR folder, INT show) {
    calls.push_back(std::string("ShellExecuteA ") + (owner == nullptr ? "" : "owner ") + verb +
                    " " + file + " [" + parameters + "]" +
                    (folder == nullptr ? "" : std::string(" in ") + folder) + " show " +
                    std::to_string(show) + " marker " + marker_value());
    // Any value above 32 reads as success to a ShellExecute caller; no process is started.
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

inline HINSTANCE WINAPI shell_execute_wide(HWND owner, LPCWSTR verb, LPCWSTR file,
                                           LPCWSTR parameters, LPCWSTR folder, INT show) {
    calls.push_back("ShellExecuteW " + std::string(owner == nullptr ? "" : "owner ") + utf8(verb) +
                    " " + utf8(file) + " [" + utf8(parameters) + "]" +
                    (folder == nullptr ? "" : " in " + utf8(folder)) + " show " +
                    std::to_string(show) + " marker " + marker_value());
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// Nothing clears game_running, so every look finds the game again while it is set.
inline HWND WINAPI find_game(LPCSTR class_name, LPCSTR) {
    calls.push_back(std::string("FindWindowA ") + class_name);
    return machine.game_running ? GAME_WINDOW : nullptr;
}

// Records the message number and whether it went to the made-up game window; nothing is sent.
inline BOOL WINAPI post_to_game(HWND window, UINT message, WPARAM, LPARAM) {
    calls.push_back(std::string("PostMessageA ") + (window == GAME_WINDOW ? "game " : "other ") +
                    std::to_string(message));
    return TRUE;
}

// Replaces Sleep so waits for games to close take no time.
inline VOID WINAPI no_wait(DWORD) {}

// GetCommandLineA returns a writable pointer, so a static copy is handed out, refreshed on every
// call in case a caller changed it.
inline LPSTR WINAPI command_line() {
    static char line[sizeof COMMAND_LINE];
    std::memcpy(line, COMMAND_LINE, sizeof COMMAND_LINE);
    return line;
}

// Fails as if the class were not registered, with a null interface, so no shortcut object is ever
// made.
inline HRESULT WINAPI no_shell_link(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    calls.push_back("CoCreateInstance");
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// Answers only TokenElevation from the machine and passes other classes to the real function;
// unlike the elevation test's fake it never fails.
inline BOOL WINAPI elevation(HANDLE token, TOKEN_INFORMATION_CLASS what, LPVOID out, DWORD size,
                             PDWORD needed) {
    if (what != TokenElevation) {
        return token_hook->original()(token, what, out, size, needed);
    }
    static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = machine.elevated;
    *needed = sizeof(TOKEN_ELEVATION);
    return TRUE;
}

// Only opens asking TOKEN_ADJUST_DEFAULT are recorded, noting whether the handle is this process's
// pseudo-handle; the real call still runs so the caller gets a working token.
inline BOOL WINAPI open_token(HANDLE process, DWORD access, PHANDLE token) {
    if ((access & TOKEN_ADJUST_DEFAULT) != 0) {
        calls.push_back("OpenProcessToken adjust-default" +
                        std::string(process == GetCurrentProcess() ? " of this process" : ""));
    }
    return open_token_hook->original()(process, access, token);
}

// Records the information class, size and, for a four-byte buffer, the DWORD in it, else 999; the
// token itself is never changed.
inline BOOL WINAPI set_token(HANDLE, TOKEN_INFORMATION_CLASS what, LPVOID data, DWORD size) {
    calls.push_back("SetTokenInformation " + std::to_string(what) + " size " +
                    std::to_string(size) + " value " +
                    std::to_string(size == sizeof(DWORD) ? *static_cast<DWORD*>(data) : 999));
    return TRUE;
}

inline int WINAPI message_box(const MSGBOXPARAMSW* box) {
    // The low type bits give the buttons: a box with only OK answers IDOK, any other is answered
    // IDYES, so questions go on as if accepted.
    const DWORD buttons = box->dwStyle & MB_TYPEMASK;
    calls.push_back("MessageBox " + utf8(box->lpszCaption) + " style " +
                    std::to_string(box->dwStyle) + " icon " + utf8(box->lpszIcon) +
                    (box->hwndOwner == nullptr ? "" : " owned"));
    last_box_text = box->lpszText;
    return buttons == MB_OK ? IDOK : IDYES;
}

// Only this process's own path is made up, and only when module_path is set; any other module, or
// an empty setting, reaches the real function.
inline DWORD WINAPI module_path(HMODULE module, LPSTR out, DWORD size) {
    if (module != nullptr || machine.module_path.empty()) {
        return module_hook->original()(module, out, size);
    }
    lstrcpynA(out, machine.module_path.c_str(), static_cast<int>(size));
    // The length returned is that of the made-up path, without its terminator.
    return static_cast<DWORD>(machine.module_path.size());
}

inline DWORD WINAPI wide_module_path(HMODULE module, LPWSTR out, DWORD size) {
    if (module != nullptr || machine.wide_module_path.empty()) {
        return wide_module_hook->original()(module, out, size);
    }
    lstrcpynW(out, machine.wide_module_path.c_str(), static_cast<int>(size));
    return static_cast<DWORD>(machine.wide_module_path.size());
}

// ExpandEnvironmentStringsA returns the needed count including the terminator, or 0 on failure;
// both failure and a result longer than 1024 give an empty string.
inline std::string expanded(const char* text) {
    char out[1024];
    const DWORD length = ExpandEnvironmentStringsA(text, out, sizeof out);
    return length > 0 && length <= sizeof out ? std::string(out) : std::string();
}

inline std::string system_folder() {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, length);
}

// The fixture that puts the made-up machine in place for each case.
class SetupSteps : public testing::Test {
  protected:
    // The hook members are built with the fixture, before SetUp, so here they are only checked and
    // published through the shared pointers.
    void SetUp() override {
        machine = {};
        calls.clear();
        last_box_text.clear();
        // Cases that need the marker set it themselves; every other case starts with it absent.
        SetEnvironmentVariableA(MARKER, nullptr);
        token_hook = &token_;
        module_hook = &module_;
        wide_module_hook = &wide_module_;
        open_token_hook = &open_token_;
        for (const bool installed :
             {copy_.installed(), copy_wide_.installed(), delete_file_.installed(),
              create_folder_.installed(), create_key_.installed(), delete_key_.installed(),
              shell_.installed(), shell_wide_.installed(), find_.installed(), post_.installed(),
              sleep_.installed(), command_line_.installed(), shell_link_.installed(),
              token_.installed(), open_token_.installed(), set_token_.installed(), box_.installed(),
              module_.installed(), wide_module_.installed()}) {
            // A failed assertion ends SetUp, so the test body does not run against a half-hooked
            // process.
            ASSERT_TRUE(installed);
        }
        // Read after machine was reset, so even through the hook this is the real path.
        program_ = this_program();
    }
    // The marker is a real process variable and would otherwise outlive the test.
    void TearDown() override { SetEnvironmentVariableA(MARKER, nullptr); }

    // The calls of the kinds given, in their order.
    static std::vector<std::string> calls_of(std::initializer_list<const char*> kinds) {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            for (const char* kind : kinds) {
                // The trailing space keeps one kind from matching another that starts with the
                // same letters, such as CopyFileA and CopyFileW; order follows calls, not kinds.
                if (call.starts_with(std::string(kind) + " ")) {
                    found.push_back(call);
                }
            }
        }
        return found;
    }
    // Gives -1 when no call of that kind was recorded.
    static std::ptrdiff_t first_index(const std::string& kind) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].starts_with(kind + " ")) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }

    // The test program's path, as argument 0 of the steps run in it.
    static std::string this_program() {
        char path[MAX_PATH];
        const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        return std::string(path, length);
    }

    // Expanded from the real environment, so the paths the tests expect follow the machine running
    // them.
    const std::string install_folder = expanded("%ProgramFiles(x86)%\\Halvex\\Quandor");
    const std::string program_file = install_folder + "\\Quandor.exe";
    const std::string start_menu_folder =
        expanded("%ALLUSERSPROFILE%\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex\\Quandor");
    std::string program_;

  private:
    // Each hook replaces one import for the fixture's lifetime; they are constructed in this
    // order, before SetUp runs.
    ImportHook<decltype(&CopyFileA)> copy_{"kernel32.dll", "CopyFileA", copy_file};
    ImportHook<decltype(&CopyFileW)> copy_wide_{"kernel32.dll", "CopyFileW", copy_file_wide};
    ImportHook<decltype(&DeleteFileA)> delete_file_{"kernel32.dll", "DeleteFileA", delete_file};
    ImportHook<decltype(&CreateDirectoryA)> create_folder_{"kernel32.dll", "CreateDirectoryA",
                                                           create_folder};
    ImportHook<decltype(&RegCreateKeyExA)> create_key_{"advapi32.dll", "RegCreateKeyExA",
                                                       create_key};
#ifdef _WIN64
    // A 64-bit build deletes keys through RegDeleteKeyExA, a 32-bit one through RegDeleteKeyA;
    // both end in delete_key.
    ImportHook<decltype(&RegDeleteKeyExA)> delete_key_{"advapi32.dll", "RegDeleteKeyExA",
                                                       delete_key_ex};
#else
    ImportHook<decltype(&RegDeleteKeyA)> delete_key_{"advapi32.dll", "RegDeleteKeyA", delete_key};
#endif
    ImportHook<decltype(&ShellExecuteA)> shell_{"shell32.dll", "ShellExecuteA", shell_execute};
    ImportHook<decltype(&ShellExecuteW)> shell_wide_{"shell32.dll", "ShellExecuteW",
                                                     shell_execute_wide};
    ImportHook<decltype(&FindWindowA)> find_{"user32.dll", "FindWindowA", find_game};
    ImportHook<decltype(&PostMessageA)> post_{"user32.dll", "PostMessageA", post_to_game};
    ImportHook<decltype(&Sleep)> sleep_{"kernel32.dll", "Sleep", no_wait};
    ImportHook<decltype(&GetCommandLineA)> command_line_{"kernel32.dll", "GetCommandLineA",
                                                         command_line};
    ImportHook<decltype(&CoCreateInstance)> shell_link_{"ole32.dll", "CoCreateInstance",
                                                        no_shell_link};
    ImportHook<decltype(&GetTokenInformation)> token_{"advapi32.dll", "GetTokenInformation",
                                                      elevation};
    ImportHook<decltype(&OpenProcessToken)> open_token_{"advapi32.dll", "OpenProcessToken",
                                                        open_token};
    ImportHook<decltype(&SetTokenInformation)> set_token_{"advapi32.dll", "SetTokenInformation",
                                                          set_token};
    ImportHook<decltype(&MessageBoxIndirectW)> box_{"user32.dll", "MessageBoxIndirectW",
                                                    message_box};
    ImportHook<decltype(&GetModuleFileNameA)> module_{"kernel32.dll", "GetModuleFileNameA",
                                                      module_path};
    ImportHook<decltype(&GetModuleFileNameW)> wide_module_{"kernel32.dll", "GetModuleFileNameW",
                                                           wide_module_path};
};

} // namespace made_up
