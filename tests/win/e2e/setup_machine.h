// The machine of the setup's end-to-end tests: where installation puts things, what it left
// there, the processes started and their windows, and the fixture that starts each case from a
// machine without any of it.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/box_text.h"
#include "tests/common/shortcut_reader.h"
#include "tests/common/wait.h"

namespace setup_e2e {

// The program as built, and the names it is given here.
constexpr char SOURCE_PROGRAM[] = QUANDOR_PROGRAM_FILE;
constexpr char SETUP_NAME[] = "QuandorSetup.exe";
constexpr char GAME_NAME[] = "Quandor.exe";
constexpr char UNINSTALL_KEY_PATH[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quandor";
// A subkey makes Windows refuse to delete the key, as it refuses a standard user.
constexpr char BLOCKING_SUBKEY_PATH[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quandor\\Blocker";
constexpr DWORD PROCESS_WAIT_MS = 30000;

inline std::string environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

inline bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// This process's environment as a block for CreateProcessA, without the variable name.
inline std::string environment_without(const char* name) {
    const std::string prefix = std::string(name) + "=";
    std::string block;
    char* all = GetEnvironmentStringsA();
    for (const char* entry = all; *entry != '\0'; entry += std::strlen(entry) + 1) {
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, entry,
                           static_cast<int>(std::min(std::strlen(entry), prefix.size())),
                           prefix.c_str(), static_cast<int>(prefix.size())) != CSTR_EQUAL) {
            block.append(entry).push_back('\0');
        }
    }
    FreeEnvironmentStringsA(all);
    block.push_back('\0');
    return block;
}

inline std::string file_bytes(const std::string& path) {
    std::string bytes;
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
    }
    CloseHandle(file);
    return bytes;
}

// Through the UTF-16 calls, so that names beyond the code page go too.
inline void delete_tree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                delete_tree(path);
            } else {
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

inline void delete_tree(const std::string& folder) {
    delete_tree(std::wstring(folder.begin(), folder.end())); // the tests' own folders are ASCII
}

// Where installation puts things on this machine, spelled out from the environment: under
// ProgramFiles(x86), or the folder given (32-bit Windows has ProgramFiles alone).
struct Places {
    Places() = default;
    explicit Places(const std::string& programs) : maker_programs(programs + "\\Halvex") {}

    std::string maker_programs = environment("ProgramFiles(x86)") + "\\Halvex";
    std::string install_folder = maker_programs + "\\Quandor";
    std::string program_file = install_folder + "\\Quandor.exe";
    std::string maker_start_menu =
        environment("ALLUSERSPROFILE") + "\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex";
    std::string start_menu_folder = maker_start_menu + "\\Quandor";
    std::string shortcut = start_menu_folder + "\\Quandor (Ombrisk).lnk";
    std::string staging = environment("TEMP") + "\\quandor-setup-e2e";
    std::string setup_copy = staging + "\\" + SETUP_NAME;
    std::string game_copy = staging + "\\" + GAME_NAME;
};

// ---- The uninstall entry ---------------------------------------------------------------------

struct Value {
    DWORD type = 0;
    std::string bytes;
};

// The entry in the 32-bit view, where the 32-bit program keeps it; empty when there is none.
inline std::vector<std::pair<std::string, Value>> entry_values(REGSAM view = KEY_WOW64_32KEY) {
    std::vector<std::pair<std::string, Value>> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, 0, KEY_READ | view, &key) !=
        ERROR_SUCCESS) {
        return values;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD name_size = sizeof name;
        BYTE data[2048];
        DWORD data_size = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &name_size, nullptr, &type, data, &data_size) !=
            ERROR_SUCCESS) {
            break;
        }
        values.push_back(
            {name, {type, std::string(reinterpret_cast<const char*>(data), data_size)}});
    }
    RegCloseKey(key);
    return values;
}

inline bool key_exists(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, 0, KEY_READ | view, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

inline const Value* find_value(const std::vector<std::pair<std::string, Value>>& values,
                               const std::string& name) {
    for (const auto& [value_name, value] : values) {
        if (value_name == name) {
            return &value;
        }
    }
    return nullptr;
}

inline Value text_value(const std::string& text) {
    return {REG_SZ, text + std::string(1, '\0')};
}

inline Value number_value(DWORD number) {
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

inline std::string today() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

// ---- Processes and windows ---------------------------------------------------------------------

struct Process {
    HANDLE handle = nullptr;
    DWORD id = 0;
};

inline bool running(const Process& p) {
    return WaitForSingleObject(p.handle, 0) == WAIT_TIMEOUT;
}

// The exit code, or STILL_ACTIVE when the process has not ended in time.
inline DWORD exit_code(const Process& p, DWORD wait_ms = PROCESS_WAIT_MS) {
    WaitForSingleObject(p.handle, wait_ms);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.handle, &code);
    return code;
}

inline bool token_is_elevated() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0) {
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const BOOL known =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    CloseHandle(token);
    return known != 0 && elevation.TokenIsElevated != 0;
}

inline std::vector<DWORD> process_ids(const char* exe_name) {
    std::vector<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return ids;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exe_name) == 0) {
            ids.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return ids;
}

inline size_t count_processes(const char* exe_name) {
    return process_ids(exe_name).size();
}

struct WindowSearch {
    DWORD process;
    const char* class_name;
    bool unowned;
    HWND found;
};

inline BOOL CALLBACK match_window(HWND window, LPARAM search_address) {
    auto* search = reinterpret_cast<WindowSearch*>(search_address);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char class_name[64];
    GetClassNameA(window, class_name, sizeof class_name);
    if (process == search->process && lstrcmpA(class_name, search->class_name) == 0 &&
        IsWindowVisible(window) && (!search->unowned || GetWindow(window, GW_OWNER) == nullptr)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of the class in the process; nullptr when it shows none.
inline HWND find_window(DWORD process, const char* class_name, bool unowned) {
    WindowSearch search{process, class_name, unowned, nullptr};
    EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The same, waited for while the process runs.
inline HWND wait_for_window(const Process& p, const char* class_name, bool unowned) {
    HWND found = nullptr;
    wait_until([&] {
        found = find_window(p.id, class_name, unowned);
        return found != nullptr || !running(p);
    });
    return found;
}

struct Question {
    std::wstring caption;
    std::wstring text;
    BoxButtons buttons;
};

// Reads the question box and answers it as a click on the button would.
inline Question answer_question(HWND box, int button) {
    Question q;
    wchar_t caption[256];
    q.caption.assign(caption, GetWindowTextW(box, caption, 256));
    q.text = box_text(box);
    q.buttons = box_buttons(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return q;
}

inline bool german_user() {
    return (GetUserDefaultLangID() & 0x3FF) == LANG_GERMAN;
}

// ---- The fixture -------------------------------------------------------------------------------

// What installation leaves on the machine, as far as the tests look.
struct Installed {
    bool program_file, shortcut, key, install_folder, start_menu_folder, maker_programs,
        maker_start_menu;
    bool operator==(const Installed&) const = default;
};

constexpr Installed NOTHING{false, false, false, false, false, false, false};
constexpr Installed EVERYTHING{true, true, true, true, true, true, true};
constexpr Installed MAKER_FOLDERS_ONLY{false, false, false, false, false, true, true};

inline void PrintTo(const Installed& s, std::ostream* out) {
    *out << "{program_file " << s.program_file << ", shortcut " << s.shortcut << ", key " << s.key
         << ", install_folder " << s.install_folder << ", start_menu_folder " << s.start_menu_folder
         << ", maker_programs " << s.maker_programs << ", maker_start_menu " << s.maker_start_menu
         << "}";
}

class Setup : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(environment("ProgramFiles(x86)").empty());
        // The interpreter of an earlier case's uninstallation tries the install folder again a
        // second apart until it has gone: left running, it would remove this case's installation.
        wait_until([] { return count_processes("cmd.exe") == 0; }, 15000);
        stop_stray_processes();
        delete_tree(places_.maker_programs);
        DeleteFileA(places_.install_folder.c_str()); // a blocking file of an earlier case
        delete_tree(places_.maker_programs);
        delete_tree(places_.maker_start_menu);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, BLOCKING_SUBKEY_PATH, KEY_WOW64_32KEY, 0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, KEY_WOW64_32KEY, 0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, KEY_WOW64_64KEY, 0);
        ASSERT_EQ(installed(), NOTHING) << "a previous case left its installation behind";
        // An interpreter of an earlier uninstallation may still hold it as its current folder.
        delete_tree(places_.staging);
        CreateDirectoryA(places_.staging.c_str(), nullptr);
        ASSERT_TRUE(exists(places_.staging));
        ASSERT_TRUE(CopyFileA(SOURCE_PROGRAM, places_.setup_copy.c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(SOURCE_PROGRAM, places_.game_copy.c_str(), FALSE));
    }

    void TearDown() override {
        for (const Process& p : started_) {
            if (running(p)) {
                TerminateProcess(p.handle, 99);
                WaitForSingleObject(p.handle, 5000);
            }
            CloseHandle(p.handle);
        }
        started_.clear();
    }

    // Games and setups of an earlier case that failed half-way, a chain of restarts included.
    static void stop_stray_processes() {
        for (int round = 0; round < 50; ++round) {
            std::vector<DWORD> stray;
            const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
            PROCESSENTRY32 entry{};
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32First(snapshot, &entry); more;
                 more = Process32Next(snapshot, &entry)) {
                for (const char* name : {SETUP_NAME, GAME_NAME, "setup.exe", "cmd.exe"}) {
                    if (lstrcmpiA(entry.szExeFile, name) == 0) {
                        stray.push_back(entry.th32ProcessID);
                    }
                }
            }
            CloseHandle(snapshot);
            if (stray.empty()) {
                return;
            }
            for (const DWORD id : stray) {
                const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
                if (process != nullptr) {
                    TerminateProcess(process, 99);
                    WaitForSingleObject(process, 5000);
                    CloseHandle(process);
                }
            }
        }
    }

    // The program with its path quoted in front of the arguments, as a shell starts it.
    // With environment, a block of NAME=value texts, in place of this process's environment.
    Process start(const std::string& program, const std::string& arguments,
                  const std::string* environment = nullptr) {
        std::string line = "\"" + program + "\"";
        if (!arguments.empty()) {
            line += " " + arguments;
        }
        return start_with_line(program, line, environment);
    }

    // The program file named apart, and the command line passed on exactly as given. Started in
    // the staging folder, so no folder to be removed is any process's current one.
    Process start_with_line(const std::string& program, std::string line,
                            const std::string* environment = nullptr) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::string block = environment != nullptr ? *environment : std::string();
        if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                            environment != nullptr ? block.data() : nullptr,
                            places_.staging.c_str(), &startup, &info)) {
            ADD_FAILURE() << "cannot start " << line << ": error " << GetLastError();
            return {};
        }
        CloseHandle(info.hThread);
        started_.push_back({info.hProcess, info.dwProcessId});
        return started_.back();
    }

    DWORD run(const std::string& program, const std::string& arguments,
              const std::string* environment = nullptr) {
        const Process p = start(program, arguments, environment);
        return p.handle != nullptr ? exit_code(p) : STILL_ACTIVE;
    }

    DWORD install_quietly() { return run(places_.setup_copy, "/S"); }

    // The program by its UTF-16 path, started in the staging folder as start does.
    Process start_wide(const std::wstring& program, const std::wstring& arguments) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        std::wstring line = L"\"" + program + L"\" " + arguments;
        const std::wstring folder(places_.staging.begin(), places_.staging.end()); // ASCII
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            folder.c_str(), &startup, &info)) {
            ADD_FAILURE() << "cannot start the program: error " << GetLastError();
            return {};
        }
        CloseHandle(info.hThread);
        started_.push_back({info.hProcess, info.dwProcessId});
        return started_.back();
    }

    // A file stands where the install folder belongs, so every copy of the program file fails.
    void block_install_folder() {
        CreateDirectoryA(places_.maker_programs.c_str(), nullptr);
        const HANDLE file = CreateFileA(places_.install_folder.c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
    }

    // A game from the staging folder (or the one given), with its window up.
    Process start_game(const std::string& program = "") {
        const Process game = start(program.empty() ? places_.game_copy : program, "");
        EXPECT_NE(wait_for_window(game, "QuandorCls", true), nullptr) << "the game's window";
        return game;
    }

    Installed installed() const {
        return {exists(places_.program_file),      exists(places_.shortcut),
                key_exists(KEY_WOW64_32KEY),       exists(places_.install_folder),
                exists(places_.start_menu_folder), exists(places_.maker_programs),
                exists(places_.maker_start_menu)};
    }

    // The cmd.exe that uninstall starts goes on after the program has ended.
    Installed installed_after_removal() const {
        wait_until([this] {
            return !exists(places_.install_folder) && !exists(places_.start_menu_folder);
        });
        return installed();
    }

    void expect_installation_complete() {
        EXPECT_EQ(installed(), EVERYTHING);
        const std::string installed_bytes = file_bytes(places_.program_file);
        EXPECT_TRUE(installed_bytes == file_bytes(SOURCE_PROGRAM))
            << "the installed program (" << installed_bytes.size()
            << " bytes) is not a copy of the one that ran";

        const std::string program = places_.program_file;
        const std::pair<const char*, Value> expected[] = {
            {"DisplayName", text_value("Quandor (Ombrisk)")},
            {"DisplayIcon", text_value(program)},
            {"DisplayVersion", text_value("v1.0.0.0")},
            {"Version", number_value(16777216)},
            {"EstimatedSize", number_value(64)},
            {"InstallDate", text_value(today())},
            {"NoModify", number_value(1)},
            {"NoRepair", number_value(1)},
            {"UninstallString", text_value(program + " /Uninstall")},
            {"QuietUninstallString", text_value(program + " /Uninstall /Quiet")},
            {"Publisher", text_value("Halvex")},
            {"URLInfoAbout", text_value("https://halvex.example/quandor/")},
        };
        const auto values = entry_values();
        EXPECT_EQ(values.size(), 12u);
        for (const auto& [name, value] : expected) {
            SCOPED_TRACE(name);
            const Value* stored = find_value(values, name);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->type, value.type);
            EXPECT_EQ(stored->bytes, value.bytes);
        }
        if constexpr (sizeof(void*) == 8) {
            EXPECT_FALSE(key_exists(KEY_WOW64_64KEY)) << "the key belongs in the 32-bit view";
        }

        const LoadedShortcut link = load_shortcut(places_.shortcut);
        ASSERT_TRUE(link.loaded);
        EXPECT_EQ(link.path, program);
        EXPECT_EQ(link.working_dir, places_.install_folder);
        EXPECT_EQ(link.description, "Quandor (Ombrisk) Spiel/Game");
        EXPECT_EQ(link.stored_show_cmd, 0);
        EXPECT_EQ(link.arguments, "");
        EXPECT_EQ(link.icon_path, "");
        EXPECT_EQ(link.icon_index, 0);
    }

    Places places_;
    std::vector<Process> started_;
};

} // namespace setup_e2e
