// Setup end to end: the built program, started under the names and with the arguments a user
// gives it, installs itself into this throwaway prefix, answers to its questions, closes running
// games and removes itself again. Each case starts from a machine without any of it.
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/box_text.h"
#include "tests/common/wait.h"
#include "tests/common/written_texts.h"
#include "tests/win/e2e/setup_machine.h"

namespace {

using namespace setup_e2e;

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

// A game started from the install folder holds the program file, so the update's copy is refused
// until the game has been asked to close; then it is made once more.
TEST_F(Setup, AnUpdateClosesTheGameRunningFromTheInstallFolder) {
    ASSERT_EQ(install_quietly(), 0u);
    // An older game in its place, so the update has something to replace.
    ASSERT_TRUE(CopyFileA(QUANDOR_LIMITED_PROGRAM_FILE, places_.program_file.c_str(), FALSE));
    ASSERT_FALSE(file_bytes(places_.program_file) == file_bytes(SOURCE_PROGRAM));
    const Process game = start_game(places_.program_file);

    const Process setup = start(places_.setup_copy, "/S");
    size_t most = 0;
    wait_until([&] {
        most = std::max(most, count_processes(SETUP_NAME));
        return !running(setup);
    });
    EXPECT_EQ(exit_code(setup), 0u);
    EXPECT_EQ(most, 1u) << "setups seen at once: no elevated copy is needed";
    EXPECT_EQ(exit_code(game, 5000), 0u) << "the game ended through its message loop";
    expect_installation_complete();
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
    block_install_folder();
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
    EXPECT_EQ(exit_code(setup), 1u) << "the copy failed";
    EXPECT_EQ(copies.size(), 1u) << "setups started after the first";
    EXPECT_TRUE(process_ids(SETUP_NAME).empty()) << "a chain of copies still runs";
}

// ---- No failure in silence -------------------------------------------------------------------

struct SeenBox {
    DWORD process;
    std::wstring caption;
    std::wstring text;
    BoxButtons buttons;
};

// Every box the setup processes show until they have all ended, answered as a user who wants the
// program installed: Yes to each question, OK to anything else. With the exit codes of the
// processes that showed a box.
struct SetupRun {
    std::vector<SeenBox> boxes;
    std::vector<std::pair<DWORD, DWORD>> exit_codes; // process, code
};

SetupRun answer_every_setup_box() {
    SetupRun run;
    std::vector<std::pair<DWORD, HANDLE>> watched;
    std::vector<HWND> answered;
    wait_until(
        [&] {
            for (const DWORD id : process_ids(SETUP_NAME)) {
                const bool known = std::any_of(watched.begin(), watched.end(),
                                               [&](const auto& w) { return w.first == id; });
                if (!known) {
                    watched.push_back(
                        {id, OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, id)});
                }
            }
            for (const auto& [id, handle] : watched) {
                const HWND box = find_window(id, "#32770", true);
                if (box == nullptr ||
                    std::find(answered.begin(), answered.end(), box) != answered.end()) {
                    continue;
                }
                answered.push_back(box);
                const BoxButtons buttons = box_buttons(box);
                const bool question = buttons.shown.size() > 1;
                const Question q = answer_question(box, question ? IDYES : IDOK);
                run.boxes.push_back({id, q.caption, q.text, q.buttons});
            }
            return process_ids(SETUP_NAME).empty();
        },
        60000);
    for (const auto& [id, handle] : watched) {
        DWORD code = STILL_ACTIVE;
        if (handle != nullptr) {
            WaitForSingleObject(handle, 5000);
            GetExitCodeProcess(handle, &code);
            CloseHandle(handle);
        }
        run.exit_codes.push_back({id, code});
    }
    return run;
}

// A setup whose copy fails and that may not hand the work on (an elevated one, or the elevated
// copy itself) tells the user, who answered Yes, where the program could not go and what to try.
TEST_F(Setup, ACopyThatFailsWhereNoElevatedCopyTakesOverIsReported) {
    block_install_folder();
    const Process setup = start(places_.setup_copy, "");
    const SetupRun seen = answer_every_setup_box();
    EXPECT_EQ(exit_code(setup), 1u);

    // A limited setup hands the work to one elevated copy, which asks again.
    const size_t questions = token_is_elevated() ? 1 : 2;
    ASSERT_EQ(seen.boxes.size(), questions + 1);
    const SeenBox& failure = seen.boxes.back();
    const std::u16string folder(places_.install_folder.begin(), places_.install_folder.end());
    const std::u16string expected = written::install_failed_box(folder, german_user());
    EXPECT_EQ(failure.caption, L"Installation");
    EXPECT_EQ(failure.text, std::wstring(expected.begin(), expected.end()));
    EXPECT_EQ(failure.buttons.shown, std::vector<int>{IDOK});
    for (const auto& [process, code] : seen.exit_codes) {
        EXPECT_EQ(code, 1u) << "process " << process;
    }
    if (questions == 2) {
        EXPECT_NE(failure.process, setup.id) << "the elevated copy reports it";
    }
}

TEST_F(Setup, AQuietSetupWhoseCopyFailsShowsNothing) {
    block_install_folder();
    const Process setup = start(places_.setup_copy, "/S");
    const SetupRun seen = answer_every_setup_box();
    EXPECT_EQ(exit_code(setup), 1u);
    EXPECT_TRUE(seen.boxes.empty()) << "a box of process " << seen.boxes.front().process;
    for (const auto& [process, code] : seen.exit_codes) {
        EXPECT_EQ(code, 1u) << "process " << process;
    }
}

// ---- The uninstallation and its program file ---------------------------------------------------

// On Windows the interpreter starts within milliseconds, while the ending program may still hold
// its image and a virus scanner may hold a new file for a moment. The helper holds the installed
// program file open without delete sharing from before the uninstallation until two seconds after
// it has ended.
TEST_F(Setup, TheInstallFolderGoesWhileItsProgramFileIsHeldAfterTheEnd) {
    ASSERT_EQ(install_quietly(), 0u);
    const std::string events = "QuandorHolder" + std::to_string(GetCurrentProcessId());
    const HANDLE held = CreateEventA(nullptr, TRUE, FALSE, (events + ".held").c_str());
    const HANDLE release = CreateEventA(nullptr, TRUE, FALSE, (events + ".release").c_str());
    ASSERT_TRUE(held != nullptr && release != nullptr);
    const Process holder =
        start(QUANDOR_FILE_HOLDER, "\"" + places_.program_file + "\" " + events + " 2000");
    ASSERT_EQ(WaitForSingleObject(held, PROCESS_WAIT_MS), WAIT_OBJECT_0) << "the file is held";

    EXPECT_EQ(run(places_.program_file, "/Uninstall /Quiet"), 3u);
    SetEvent(release);
    EXPECT_EQ(exit_code(holder), 0u) << "the helper held the file to the end";
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
    CloseHandle(held);
    CloseHandle(release);
}

// The interpreter tries the install folder again only while it is there: a new installation made
// right after the old one has gone stays.
TEST_F(Setup, AnInstallationRightAfterTheUninstallationStays) {
    ASSERT_EQ(install_quietly(), 0u);
    EXPECT_EQ(run(places_.program_file, "/Uninstall /Quiet"), 3u);
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
    EXPECT_EQ(install_quietly(), 0u);
    EXPECT_TRUE(wait_until([] { return count_processes("cmd.exe") == 0; }))
        << "the interpreter of the uninstallation still runs";
    expect_installation_complete();
}

// ---- Libraries beside the program ------------------------------------------------------------

std::string lower(std::string text) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A library of a system library's name lying beside the program, as in a download folder, with
// Wine set to prefer it as Windows would. The names are those of every library the game, the setup
// and the uninstallation load after their start (Wine's +loaddll channel shows them), beyond the
// ones Windows always takes from its own folder. A program that loads them by name without the
// limit gets the planted ones; the release program in each of its roles never does.
class PlantedLibrary : public Setup {
  protected:
    static constexpr const char* PLANTED[] = {"winmm", "uxtheme", "msacm32"};
    static constexpr char LOADER_NAME[] = "LateLoader.exe";
    static constexpr const char* PROGRAMS[] = {SETUP_NAME, GAME_NAME, LOADER_NAME};
    static constexpr char OVERRIDES_KEY[] = "Software\\Wine\\AppDefaults\\";

    void SetUp() override {
        Setup::SetUp();
        for (const char* library : PLANTED) {
            const std::string planted = places_.staging + "\\" + library + ".dll";
            ASSERT_TRUE(CopyFileA(QUANDOR_PLANTED_LIBRARY, planted.c_str(), FALSE));
        }
        for (const char* program : PROGRAMS) {
            const std::string key = std::string(OVERRIDES_KEY) + program + "\\DllOverrides";
            HKEY overrides = nullptr;
            ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                      nullptr, &overrides, nullptr),
                      ERROR_SUCCESS);
            for (const char* library : PLANTED) {
                RegSetValueExA(overrides, library, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>("native,builtin"), 15);
            }
            RegCloseKey(overrides);
        }
    }
    void TearDown() override {
        Setup::TearDown();
        for (const char* program : PROGRAMS) {
            const std::string key = std::string(OVERRIDES_KEY) + program;
            RegDeleteKeyA(HKEY_CURRENT_USER, (key + "\\DllOverrides").c_str());
            RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
        }
    }

    // The planted libraries loaded, a line each: the library's name, then the program's path.
    std::string loaded() const { return file_bytes(places_.staging + "\\planted-loaded.txt"); }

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
};

TEST_F(PlantedLibrary, AProgramWithoutTheLimitLoadsEachOfThem) {
    // Without this the cases below would show nothing.
    const std::string loader = places_.staging + "\\" + LOADER_NAME;
    ASSERT_TRUE(CopyFileA(QUANDOR_LATE_LOADER, loader.c_str(), FALSE));
    EXPECT_EQ(run(loader, ""), 0u);
    const std::string marks = lower(loaded());
    for (const char* library : PLANTED) {
        EXPECT_NE(marks.find(lower(std::string(library) + ".dll " + loader)), std::string::npos)
            << library << " in:\n"
            << marks;
    }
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
    EXPECT_EQ(loaded(), "");
}

TEST_F(PlantedLibrary, TheSetupTheElevatedCopyAndTheUninstallationLoadNoneOfThem) {
    EXPECT_EQ(install_quietly(), 0u);
    expect_installation_complete();
    EXPECT_EQ(run(places_.setup_copy, "/Uninstall /Quiet"), 3u);
    EXPECT_EQ(installed_after_removal(), MAKER_FOLDERS_ONLY);
    // A copy that fails makes a limited setup ask for an elevated copy of itself, started from the
    // same folder; an elevated setup (every process under Wine 8) asks for none.
    block_install_folder();
    EXPECT_EQ(install_quietly(), 1u);
    const size_t copies = token_is_elevated() ? 0 : 1;
    size_t most = 0;
    wait_until([&] {
        const size_t now = count_processes(SETUP_NAME);
        most = std::max(most, now);
        return most == copies && now == 0;
    });
    EXPECT_EQ(most, copies) << "elevated copies seen";
    EXPECT_EQ(loaded(), "");
}

} // namespace
