// Setup end to end: the built program, started under the names and with the arguments a user
// gives it, installs itself into this throwaway prefix, answers to its questions, closes running
// games and removes itself again. Each case starts from a machine without any of it.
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

namespace {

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

std::string environment(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// This process's environment as a block for CreateProcessA, without the variable name.
std::string environment_without(const char* name) {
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

std::string file_bytes(const std::string& path) {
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

void delete_tree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") {
                continue;
            }
            const std::string path = folder + "\\" + name;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                delete_tree(path);
            } else {
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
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
std::vector<std::pair<std::string, Value>> entry_values(REGSAM view = KEY_WOW64_32KEY) {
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

bool key_exists(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, 0, KEY_READ | view, &key) !=
        ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

const Value* find_value(const std::vector<std::pair<std::string, Value>>& values,
                        const std::string& name) {
    for (const auto& [value_name, value] : values) {
        if (value_name == name) {
            return &value;
        }
    }
    return nullptr;
}

Value text_value(const std::string& text) {
    return {REG_SZ, text + std::string(1, '\0')};
}

Value number_value(DWORD number) {
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)};
}

std::string today() {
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

bool running(const Process& p) {
    return WaitForSingleObject(p.handle, 0) == WAIT_TIMEOUT;
}

// The exit code, or STILL_ACTIVE when the process has not ended in time.
DWORD exit_code(const Process& p, DWORD wait_ms = PROCESS_WAIT_MS) {
    WaitForSingleObject(p.handle, wait_ms);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(p.handle, &code);
    return code;
}

bool token_is_elevated() {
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

std::vector<DWORD> process_ids(const char* exe_name) {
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

size_t count_processes(const char* exe_name) {
    return process_ids(exe_name).size();
}

struct WindowSearch {
    DWORD process;
    const char* class_name;
    bool unowned;
    HWND found;
};

BOOL CALLBACK match_window(HWND window, LPARAM search_address) {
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

// A visible top-level window of the class in the process, while the process runs.
HWND wait_for_window(const Process& p, const char* class_name, bool unowned) {
    HWND found = nullptr;
    wait_until([&] {
        WindowSearch search{p.id, class_name, unowned, nullptr};
        EnumWindows(match_window, reinterpret_cast<LPARAM>(&search));
        found = search.found;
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
Question answer_question(HWND box, int button) {
    Question q;
    wchar_t caption[256];
    q.caption.assign(caption, GetWindowTextW(box, caption, 256));
    q.text = box_text(box);
    q.buttons = box_buttons(box);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    return q;
}

bool german_user() {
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

void PrintTo(const Installed& s, std::ostream* out) {
    *out << "{program_file " << s.program_file << ", shortcut " << s.shortcut << ", key " << s.key
         << ", install_folder " << s.install_folder << ", start_menu_folder " << s.start_menu_folder
         << ", maker_programs " << s.maker_programs << ", maker_start_menu " << s.maker_start_menu
         << "}";
}

class Setup : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(environment("ProgramFiles(x86)").empty());
        stop_stray_processes();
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
                for (const char* name : {SETUP_NAME, GAME_NAME, "setup.exe"}) {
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

// ---- Installation ------------------------------------------------------------------------------

TEST_F(Setup, QuietInstallInstallsEverythingAndStartsNoGame) {
    EXPECT_EQ(install_quietly(), 0u);
    expect_installation_complete();
    EXPECT_EQ(count_processes(GAME_NAME), 0u) << "the installed game is not started";
}

TEST_F(Setup, ASecondInstallOverwritesTheFirst) {
    ASSERT_EQ(install_quietly(), 0u);
    // Spoil what the first one made.
    const HANDLE file = CreateFileA(places_.program_file.c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY_PATH, 0,
                            KEY_SET_VALUE | KEY_WOW64_32KEY, &key),
              ERROR_SUCCESS);
    RegSetValueExA(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>("old"), 4);
    RegDeleteValueA(key, "Publisher");
    RegCloseKey(key);
    ASSERT_TRUE(DeleteFileA(places_.shortcut.c_str()));

    EXPECT_EQ(install_quietly(), 0u);
    expect_installation_complete();
}

TEST_F(Setup, QuietArgumentsAreTakenInAnyCase) {
    // "-S" and "/S" anywhere in argument 1, in any case; the file name in any case.
    const std::string lower_setup = places_.staging + "\\setup.exe";
    ASSERT_TRUE(CopyFileA(SOURCE_PROGRAM, lower_setup.c_str(), FALSE));
    EXPECT_EQ(run(lower_setup, "-s"), 0u);
    EXPECT_EQ(installed(), EVERYTHING);
}

TEST_F(Setup, AGameRunningFromTheInstallFolderMakesSetupEndWith1) {
    ASSERT_EQ(install_quietly(), 0u);
    const Process game = start_game(places_.program_file);

    EXPECT_EQ(install_quietly(), 1u);

    // Setup started from here has this process's rights. Without higher rights it asks once for
    // an elevated copy, which fails the same way and, elevated, asks no further; an elevated
    // setup (every process under Wine 8) asks nothing.
    const size_t expected = token_is_elevated() ? 0 : 1;
    size_t most = 0;
    size_t now = 0;
    for (int waited = 0; waited < 1500 || (now > 0 && waited < 20000); waited += 10) {
        now = count_processes(SETUP_NAME);
        most = std::max(most, now);
        Sleep(10);
    }
    EXPECT_EQ(most, expected) << "setup processes seen at once";
    EXPECT_EQ(now, 0u) << "an elevated copy still runs";
    EXPECT_TRUE(running(game)) << "the game is asked to close only after a successful copy";
}

TEST_F(Setup, InstallClosesARunningGame) {
    const Process game = start_game();
    EXPECT_EQ(install_quietly(), 0u);
    EXPECT_EQ(exit_code(game, 5000), 0u) << "the game ended through its message loop";
    expect_installation_complete();
}

TEST_F(Setup, TheInstallQuestion) {
    const struct {
        const char* name;
        int button;
        Installed after;
    } cases[] = {
        {"no_changes_nothing", IDNO, NOTHING},
        {"cancel_changes_nothing", IDCANCEL, NOTHING},
        {"yes_installs", IDYES, EVERYTHING},
    };
    const std::wstring text =
        german_user() ? L"Quandor (Ombrisk)\u00A0v1.0.0.0\rF\u00FCr alle Benutzer installieren?"
                      : L"Quandor (Ombrisk)\u00A0v1.0.0.0\rInstall for all users?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Process setup = start(places_.setup_copy, "");
        const HWND box = wait_for_window(setup, "#32770", true);
        ASSERT_NE(box, nullptr) << "no question without an owner";
        EXPECT_EQ(installed(), NOTHING) << "nothing is done before the answer";
        const Question q = answer_question(box, c.button);
        EXPECT_EQ(q.caption, L"Installation");
        EXPECT_EQ(q.text, text);
        EXPECT_EQ(q.buttons.shown, YES_NO_CANCEL);
        EXPECT_EQ(q.buttons.default_button, IDYES) << "installing is what was asked for";
        EXPECT_EQ(exit_code(setup), 0u);
        EXPECT_EQ(installed(), c.after);
    }
}

TEST_F(Setup, ANameWithoutSetupStartsTheGame) {
    const Process game = start(places_.game_copy, "/S");
    EXPECT_NE(wait_for_window(game, "QuandorCls", true), nullptr);
    EXPECT_EQ(installed(), NOTHING);
}

// ---- Uninstallation ----------------------------------------------------------------------------

TEST_F(Setup, QuietUninstallRemovesEverythingButTheMakerFolders) {
    ASSERT_EQ(install_quietly(), 0u);
    // As the list of installed programs starts it: the installed copy itself.
    EXPECT_EQ(run(places_.program_file, "/Uninstall /Quiet"), 3u);
    EXPECT_FALSE(exists(places_.shortcut)) << "deleted before the interpreter starts";
    EXPECT_FALSE(key_exists(KEY_WOW64_32KEY));
    EXPECT_FALSE(key_exists(KEY_WOW64_64KEY));
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
}

// The list of installed programs names the program file and passes the registered value on
// unchanged as the command line: the path is unquoted there, and it holds blanks.
TEST_F(Setup, TheRegisteredQuietUninstallStringUninstalls) {
    ASSERT_EQ(install_quietly(), 0u);
    const auto values = entry_values();
    const Value* quiet = find_value(values, "QuietUninstallString");
    ASSERT_NE(quiet, nullptr);
    ASSERT_EQ(quiet->type, static_cast<DWORD>(REG_SZ));
    const std::string line = quiet->bytes.substr(0, quiet->bytes.find('\0'));
    ASSERT_NE(places_.program_file.find(' '), std::string::npos) << "a path with blanks";
    ASSERT_EQ(line.rfind(places_.program_file + " ", 0), 0u) << "the path unquoted in front";

    const Process p = start_with_line(places_.program_file, line);
    ASSERT_NE(p.handle, nullptr);
    EXPECT_EQ(exit_code(p), 3u) << "started as the game instead";
    EXPECT_EQ(count_processes(GAME_NAME), 0u);
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
}

TEST_F(Setup, UninstallClosesARunningGame) {
    ASSERT_EQ(install_quietly(), 0u);
    const Process game = start_game();
    // From a copy outside the install folder: the fixed places are removed all the same.
    EXPECT_EQ(run(places_.setup_copy, "-UNINSTALL quiet"), 3u);
    EXPECT_EQ(exit_code(game, 5000), 0u);
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
}

TEST_F(Setup, UninstallWithNothingInstalledEndsWith3) {
    EXPECT_EQ(run(places_.game_copy, "/Uninstall /Quiet"), 3u);
    EXPECT_EQ(installed_after_removal(), NOTHING);
}

TEST_F(Setup, TheUninstallQuestion) {
    const struct {
        const char* name;
        int button;
        DWORD code;
        Installed after;
        bool game_closed;
    } cases[] = {
        {"no_changes_nothing", IDNO, 2, EVERYTHING, false},
        {"cancel_changes_nothing", IDCANCEL, 2, EVERYTHING, false},
        {"yes_removes", IDYES, 3, MAKER_FOLDERS_ONLY, true},
    };
    const bool german = german_user();
    ASSERT_EQ(install_quietly(), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Process game = start_game();
        // Argument 2 without "Quiet" keeps the question.
        const Process uninstall = start(places_.program_file, "/Uninstall /Silent");
        const HWND box = wait_for_window(uninstall, "#32770", true);
        ASSERT_NE(box, nullptr) << "no question without an owner";
        const Question q = answer_question(box, c.button);
        EXPECT_EQ(q.caption, german ? L"Deinstallation" : L"Uninstall");
        EXPECT_EQ(q.text, german ? L"Quandor (Ombrisk)\rvon diesem Computer entfernen?"
                                 : L"Remove Quandor (Ombrisk)\rfrom this computer?");
        EXPECT_EQ(q.buttons.shown, YES_NO_CANCEL);
        EXPECT_EQ(q.buttons.default_button, IDNO) << "Enter must not remove the program";
        EXPECT_EQ(exit_code(uninstall), c.code);
        if (c.game_closed) {
            EXPECT_EQ(exit_code(game, 5000), 0u);
            EXPECT_EQ(installed_after_removal(), c.after);
        } else {
            EXPECT_TRUE(running(game)) << "running games are not touched";
            EXPECT_EQ(installed(), c.after);
            EXPECT_EQ(entry_values().size(), 12u);
            TerminateProcess(game.handle, 99);
            WaitForSingleObject(game.handle, 5000);
        }
    }
}

// ---- Windows as it is, where Wine is kinder -----------------------------------------------------

// 32-bit Windows has no ProgramFiles(x86); every program goes to ProgramFiles there, and the
// uninstallation finds it in the same place.
TEST_F(Setup, WithoutProgramFilesX86TheProgramGoesToProgramFiles) {
    const std::string without_x86 = environment_without("ProgramFiles(x86)");
    places_ = Places(environment("ProgramFiles"));
    ASSERT_NE(places_.maker_programs, "\\Halvex");
    delete_tree(places_.maker_programs); // another folder for the 64-bit twin

    EXPECT_EQ(run(places_.setup_copy, "/S", &without_x86), 0u);
    expect_installation_complete();
    EXPECT_EQ(run(places_.program_file, "/Uninstall /Quiet", &without_x86), 3u);
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
    delete_tree(places_.maker_programs);
}

// Without the rights Windows refuses to delete the key; it refuses a key with a subkey the same
// way. A limited process hands the uninstallation to one elevated copy, which removes what it can
// and asks no further.
TEST_F(Setup, ARefusedRemovalIsHandedToOneElevatedCopy) {
    ASSERT_EQ(install_quietly(), 0u);
    HKEY blocker = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, BLOCKING_SUBKEY_PATH, 0, nullptr, 0,
                              KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &blocker, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(blocker);

    const bool elevated = token_is_elevated();
    const Process uninstall = start(places_.program_file, "/Uninstall /Quiet");
    size_t most = 0;
    wait_until([&] {
        most = std::max(most, count_processes(GAME_NAME));
        return !running(uninstall) && count_processes(GAME_NAME) == 0;
    });
    EXPECT_EQ(exit_code(uninstall), elevated ? 3u : 1u) << "1: handed to an elevated copy";
    EXPECT_LE(most, elevated ? 1u : 2u) << "the first and at most one elevated copy";
    // Whoever was elevated went on after the refusal: the shortcut and the folders are gone, the
    // blocked key stays.
    Installed left = installed_after_removal();
    EXPECT_EQ(left, (Installed{false, false, true, false, false, true, true}));
}

// Where elevation gives no higher rights (UAC off), the elevated copy's token stays limited, and
// only the marker set before its start keeps it from asking again, and so on without end.
TEST_F(Setup, ACopyWhoseTokenStaysLimitedStartsNoFurtherCopy) {
    ASSERT_EQ(install_quietly(), 0u);
    const Process game = start_game(places_.program_file);
    ASSERT_TRUE(CopyFileA(QUANDOR_LIMITED_PROGRAM_FILE, places_.setup_copy.c_str(), FALSE));

    const Process setup = start(places_.setup_copy, "/S");
    std::vector<DWORD> copies;
    wait_until(
        [&] {
            for (const DWORD id : process_ids(SETUP_NAME)) {
                if (id != setup.id && std::find(copies.begin(), copies.end(), id) == copies.end()) {
                    copies.push_back(id);
                }
            }
            return !running(setup) && !copies.empty() && process_ids(SETUP_NAME).empty();
        },
        10000);
    EXPECT_EQ(exit_code(setup), 1u) << "the copy failed while the game runs";
    EXPECT_EQ(copies.size(), 1u) << "setups started after the first";
    EXPECT_TRUE(process_ids(SETUP_NAME).empty()) << "a chain of copies still runs";
    EXPECT_TRUE(running(game));
}

// A sound library of the system's name lying beside the program, as in a download folder, with
// Wine set to prefer it as Windows would. A program that imports the library loads it; the
// release program, its setup and the setup's elevated copy never do.
class PlantedLibrary : public Setup {
  protected:
    void SetUp() override {
        Setup::SetUp();
        ASSERT_TRUE(
            CopyFileA(QUANDOR_PLANTED_LIBRARY, (places_.staging + "\\winmm.dll").c_str(), FALSE));
        for (const char* program : {SETUP_NAME, GAME_NAME, IMPORTER_NAME}) {
            const std::string key = std::string(OVERRIDES_KEY) + program + "\\DllOverrides";
            HKEY overrides = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                      nullptr, &overrides, nullptr),
                      ERROR_SUCCESS);
            RegSetValueExA(overrides, "winmm", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>("native,builtin"), 15);
            RegCloseKey(overrides);
        }
    }
    void TearDown() override {
        Setup::TearDown();
        for (const char* program : {SETUP_NAME, GAME_NAME, IMPORTER_NAME}) {
            const std::string key = std::string(OVERRIDES_KEY) + program;
            RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
            RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        }
    }

    // The programs that loaded the planted library, one path a line.
    std::string loaded_by() const {
        return file_bytes(places_.staging + "\\planted-winmm-loaded.txt");
    }

    // The folder of the sound library a process has loaded; empty while it has none.
    static std::string sound_library_folder(const Process& p) {
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, p.id);
        if (snapshot == INVALID_HANDLE_VALUE) {
            return {};
        }
        std::string folder;
        MODULEENTRY32 module{};
        module.dwSize = sizeof module;
        for (BOOL more = Module32First(snapshot, &module); more;
             more = Module32Next(snapshot, &module)) {
            if (lstrcmpiA(module.szModule, "winmm.dll") == 0) {
                const std::string path = module.szExePath;
                folder = path.substr(0, path.rfind('\\'));
            }
        }
        CloseHandle(snapshot);
        return folder;
    }

    static constexpr char IMPORTER_NAME[] = "SoundImporter.exe";
    static constexpr char OVERRIDES_KEY[] = "Software\\Wine\\AppDefaults\\";
};

TEST_F(PlantedLibrary, AProgramThatImportsTheLibraryLoadsIt) {
    // Without this the cases below would show nothing.
    const std::string importer = places_.staging + "\\" + IMPORTER_NAME;
    ASSERT_TRUE(CopyFileA(QUANDOR_SOUND_IMPORTER, importer.c_str(), FALSE));
    EXPECT_EQ(run(importer, ""), 0u);
    EXPECT_NE(loaded_by().find(IMPORTER_NAME), std::string::npos) << loaded_by();
}

TEST_F(PlantedLibrary, TheGamePlaysItsSoundThroughTheSystemLibrary) {
    const Process game = start_game();
    // The silent sound's timer loads the library 3.3 s after the start.
    std::string folder;
    wait_until([&] {
        folder = sound_library_folder(game);
        return !folder.empty();
    });
    char windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, folder.c_str(),
                             static_cast<int>(std::min<size_t>(folder.size(), length)), windows,
                             static_cast<int>(length)),
              CSTR_EQUAL)
        << "the sound library came from " << folder;
    EXPECT_TRUE(running(game));
    EXPECT_EQ(loaded_by(), "");
}

TEST_F(PlantedLibrary, TheSetupAndItsElevatedCopyLoadNothingOfIt) {
    EXPECT_EQ(install_quietly(), 0u);
    expect_installation_complete();
    // A game running from the install folder makes the copy fail, and a limited setup asks for
    // an elevated copy of itself, started from the same folder.
    const Process game = start_game(places_.program_file);
    EXPECT_EQ(install_quietly(), 1u);
    // An elevated setup (every process under Wine 8) asks for no copy.
    const size_t copies = token_is_elevated() ? 0 : 1;
    size_t most = 0;
    wait_until([&] {
        const size_t now = count_processes(SETUP_NAME);
        most = std::max(most, now);
        return most == copies && now == 0;
    });
    EXPECT_EQ(most, copies) << "elevated copies seen";
    EXPECT_TRUE(running(game));
    EXPECT_EQ(loaded_by(), "");
}

} // namespace
