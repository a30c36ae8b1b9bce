// The Windows side of setup, one operation at a time: the registry writers, the install date,
// the environment expansion, the closing of running games and the shortcut writer, both with
// the calls as Windows receives them and with the real shell-link object.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/elevation.h"
#include "setup/win32/install.h"
#include "setup/win32/path_host.h"
#include "setup/win32/registry.h"
#include "setup/win32/running_games.h"
#include "setup/win32/shortcut.h"
#include "setup/win32/uninstall.h"
#include "tests/common/import_hook.h"
#include "tests/common/shortcut_reader.h"
#include "tests/common/wait.h"

namespace {

// ---- Registry writers -------------------------------------------------------------------------

constexpr char TEST_KEY[] = "SOFTWARE\\QuandorTest\\Writers";

// Removes the test key and then its parent in one registry view. The child goes first because
// RegDeleteKeyExA does not delete a key that still has subkeys. Results are ignored, so a key that
// is already absent is no error.
void delete_test_key(REGSAM view) {
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, TEST_KEY, view, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\QuandorTest", view, 0);
}

// Result of reading one value back: found stays false when the key or the value cannot be read,
// and bytes holds the raw data as stored, including a string's terminator.
struct StoredValue {
    bool found = false;
    DWORD type = 0;
    std::string bytes;
};

// Opens the test key read-only in the view given by view, so the same value name can be checked in
// the 32-bit and 64-bit views separately. A value longer than the 1024-byte buffer makes the query
// fail and reads as not found.
StoredValue read_value(REGSAM view, const char* name) {
    StoredValue value;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, TEST_KEY, 0, KEY_READ | view, &key) != ERROR_SUCCESS) {
        return value;
    }
    char data[1024];
    DWORD size = sizeof data;
    if (RegQueryValueExA(key, name, nullptr, &value.type, reinterpret_cast<BYTE*>(data), &size) ==
        ERROR_SUCCESS) {
        value.found = true;
        // size is what the query reports, so a string keeps its terminator: "Halvex" reads back as
        // seven bytes.
        value.bytes.assign(data, size);
    }
    RegCloseKey(key);
    return value;
}

// Starts and ends each test with the key absent in both views, so a value left by an earlier run
// cannot satisfy a check.
class RegistryWriters : public testing::Test {
  protected:
    void SetUp() override {
        delete_test_key(KEY_WOW64_32KEY);
        delete_test_key(KEY_WOW64_64KEY);
    }
    // Teardown repeats the same cleanup as setup.
    void TearDown() override { SetUp(); }
};

// One writer call and what must land in the registry. number picks the DWORD writer with value,
// otherwise the string writer with text; bytes is the exact stored data.
struct WriteCase {
    const char* name;
    bool number;
    const char* text;
    std::uint32_t value;
    DWORD type;
    std::string bytes; // as stored
};

// Each value is written through the writers and read back in the 32-bit view; on a 64-bit build it
// must also be absent from the 64-bit view.
TEST_F(RegistryWriters, StoreTypeAndDataInThe32BitView) {
    // The DWORD bytes are little-endian: 64 is stored as 0x40 followed by three zero bytes, and
    // 0x01000000 as three zero bytes followed by 1. The empty string is still stored as its single
    // terminator byte.
    const WriteCase cases[] = {
        {"DisplayName", false, "Quandor (Ombrisk)", 0, REG_SZ,
         std::string("Quandor (Ombrisk)\0", 18)},
        {"Empty", false, "", 0, REG_SZ, std::string("\0", 1)},
        {"Version", true, nullptr, 0x01000000, REG_DWORD, std::string("\0\0\0\1", 4)},
        {"EstimatedSize", true, nullptr, 64, REG_DWORD, std::string("\x40\0\0\0", 4)},
        {"Zero", true, nullptr, 0, REG_DWORD, std::string("\0\0\0\0", 4)},
    };
    for (const WriteCase& c : cases) {
        // Names the case in any failure message, since all cases share one loop.
        SCOPED_TRACE(c.name);
        // opened is the writer's own report of whether the key could be opened.
        const bool opened =
            c.number ? write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, c.name, c.value)
                     : write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, c.name, c.text);
        EXPECT_TRUE(opened);
        const StoredValue stored = read_value(KEY_WOW64_32KEY, c.name);
        // ASSERT stops this test at the first case whose value is missing, because its type and
        // bytes would mean nothing.
        ASSERT_TRUE(stored.found);
        EXPECT_EQ(stored.type, c.type);
        EXPECT_EQ(stored.bytes, c.bytes);
        // Only a pointer size of 8 makes the two views differ, so the check is compiled in only
        // for that build.
        if constexpr (sizeof(void*) == 8) {
            EXPECT_FALSE(read_value(KEY_WOW64_64KEY, c.name).found)
                << "the 64-bit build must write the 32-bit program's key";
        }
    }
}

// A second write to the same name must replace the first in full. The shorter string must not keep
// bytes from the longer one, and the DWORD must read back as 1, not 7.
TEST_F(RegistryWriters, AWrittenValueIsReplaced) {
    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "Publisher", "first, and longer");
    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "Publisher", "Halvex");
    EXPECT_EQ(read_value(KEY_WOW64_32KEY, "Publisher").bytes, std::string("Halvex\0", 7));
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoRepair", 7);
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoRepair", 1);
    EXPECT_EQ(read_value(KEY_WOW64_32KEY, "NoRepair").bytes, std::string("\1\0\0\0", 4));
}

// The writers report false when the key cannot be opened under the root they are given.
TEST_F(RegistryWriters, AKeyThatCannotBeOpenedGivesFalse) {
    // This handle value is used only as a root under which the open is expected to fail.
    const HKEY no_key = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654));
    EXPECT_FALSE(write_registry_string(no_key, TEST_KEY, "DisplayName", "x"));
    EXPECT_FALSE(write_registry_dword(no_key, TEST_KEY, "Version", 1));
}

// The calls as advapi32 receives them.
struct RegistryCall {
    // Kind of call: "create", "set" or "close".
    std::string what;
    // Handle the call used, or for "create" the handle it returned, or null when the create
    // failed.
    HKEY key = nullptr;
    std::string text;   // key path or value name
    std::string detail; // the rest of the arguments, spelled out
};
// Shared with the hook functions below: they are plain function pointers and get no context, so
// the log and the hook objects live in namespace-level variables.
std::vector<RegistryCall> registry_calls;
ImportHook<decltype(&RegCreateKeyExA)>* create_hook = nullptr;
ImportHook<decltype(&RegSetValueExA)>* set_hook = nullptr;
ImportHook<decltype(&RegCloseKey)>* close_hook = nullptr;

// Records RegCreateKeyExA with every argument spelled out, so the test can compare the exact
// request the writers make.
LSTATUS WINAPI recorded_create(HKEY root, LPCSTR path, DWORD reserved, LPSTR key_class,
                               DWORD options, REGSAM access, LPSECURITY_ATTRIBUTES security,
                               PHKEY result, LPDWORD disposition) {
    char detail[160];
    std::snprintf(detail, sizeof detail,
                  "reserved=%lu class='%s' options=%lu access=0x%lX sa=%d disp=%d", reserved,
                  key_class != nullptr ? key_class : "(null)", options, access, security != nullptr,
                  disposition != nullptr);
    // The real call runs first so the new handle is known when the entry is logged. A failed
    // create logs a null key and does not read *result.
    const LSTATUS status = create_hook->original()(root, path, reserved, key_class, options, access,
                                                   security, result, disposition);
    registry_calls.push_back({"create", status == ERROR_SUCCESS ? *result : nullptr, path, detail});
    return status;
}

LSTATUS WINAPI recorded_set(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data,
                            DWORD size) {
    char detail[64];
    std::snprintf(detail, sizeof detail, "reserved=%lu type=%lu size=%lu", reserved, type, size);
    // Logged before forwarding, so a set is recorded even if the real call then fails.
    registry_calls.push_back({"set", key, name, detail});
    return set_hook->original()(key, name, reserved, type, data, size);
}

LSTATUS WINAPI recorded_close(HKEY key) {
    registry_calls.push_back({"close", key, "", ""});
    return close_hook->original()(key);
}

// Each writer call must open the key, set one value on that handle and close it. Two writes
// therefore give six calls in create, set, close order.
TEST_F(RegistryWriters, OpenSetAndCloseTheKeyForEachValue) {
    ImportHook<decltype(&RegCreateKeyExA)> create("advapi32.dll", "RegCreateKeyExA",
                                                  recorded_create);
    ImportHook<decltype(&RegSetValueExA)> set("advapi32.dll", "RegSetValueExA", recorded_set);
    ImportHook<decltype(&RegCloseKey)> close("advapi32.dll", "RegCloseKey", recorded_close);
    ASSERT_TRUE(create.installed() && set.installed() && close.installed());
    // The hook functions reach the real functions through these pointers, so they must be set
    // before the first writer call.
    create_hook = &create;
    set_hook = &set;
    close_hook = &close;
    registry_calls.clear();

    write_registry_string(HKEY_LOCAL_MACHINE, TEST_KEY, "DisplayVersion", "v1.0.0.0");
    write_registry_dword(HKEY_LOCAL_MACHINE, TEST_KEY, "NoModify", 1);

    // The create arguments are compared as literal text, so any change to the requested access,
    // the options, or the passing of security attributes or a disposition shows up here.
    const std::string opened = "reserved=0 class='' options=0 access=0xF023F sa=0 disp=0";
    ASSERT_EQ(registry_calls.size(), 6u);
    const struct {
        const char* what;
        std::string text;
        std::string detail;
    } expected[] = {
        {"create", TEST_KEY, opened},
        {"set", "DisplayVersion", "reserved=0 type=1 size=9"},
        {"close", "", ""},
        {"create", TEST_KEY, opened},
        {"set", "NoModify", "reserved=0 type=4 size=4"},
        {"close", "", ""},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(registry_calls[i].what, expected[i].what);
        EXPECT_EQ(registry_calls[i].text, expected[i].text);
        EXPECT_EQ(registry_calls[i].detail, expected[i].detail);
    }
    // Each value uses the handle its own opening gave, and closes it.
    for (std::size_t first : {0u, 3u}) {
        ASSERT_NE(registry_calls[first].key, nullptr);
        EXPECT_EQ(registry_calls[first + 1].key, registry_calls[first].key);
        EXPECT_EQ(registry_calls[first + 2].key, registry_calls[first].key);
    }
    // No value is set when the key cannot be opened.
    registry_calls.clear();
    // With the root refused, the log must hold only the failed create: no set and no close of a
    // handle that was never opened.
    write_registry_dword(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x7654)), TEST_KEY, "v", 1);
    ASSERT_EQ(registry_calls.size(), 1u);
    EXPECT_EQ(registry_calls[0].what, "create");
}

// ---- Install date -----------------------------------------------------------------------------

std::string date_digits(const SYSTEMTIME& t) {
    // Formats a date as YYYYMMDD, for example 2 March of a year 2025 as "20250302".
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", t.wYear, t.wMonth, t.wDay);
    return text;
}

// install_date_text must give the local date as eight digits. Reading the clock before and after
// lets the check pass either way when midnight passes in between.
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

// ---- Environment expansion ---------------------------------------------------------------------

TEST(ExpandEnvironment, ReplacesThePathOnlyWhenTheExpansionFits) {
    // value is what QUANDOR_TEST_FOLDER is set to; expanded is what expand_environment must
    // return; result is the text the path must hold afterwards.
    const struct {
        const char* name;
        std::string value; // of QUANDOR_TEST_FOLDER
        std::string path;
        bool expanded;
        std::string result;
    } cases[] = {
        {"defined", "C:\\Program Files (x86)", "%QUANDOR_TEST_FOLDER%\\Halvex", true,
         "C:\\Program Files (x86)\\Halvex"},
        {"undefined_stays", "", "%QUANDOR_TEST_UNDEFINED%\\Halvex", true,
         "%QUANDOR_TEST_UNDEFINED%\\Halvex"},
        {"510_characters_fit", std::string(503, 'a'), "%QUANDOR_TEST_FOLDER%\\Halvex", true,
         std::string(503, 'a') + "\\Halvex"},
        {"512_characters_refused", std::string(505, 'a'), "%QUANDOR_TEST_FOLDER%\\Halvex", false,
         "%QUANDOR_TEST_FOLDER%\\Halvex"},
        {"far_too_long_refused", std::string(5000, 'a'), "%QUANDOR_TEST_FOLDER%", false,
         "%QUANDOR_TEST_FOLDER%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty value removes the variable instead of setting it to an empty string.
        SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", c.value.empty() ? nullptr : c.value.c_str());
        PathBuffer path{};
        // The unexpanded text must first fit into the path buffer at all.
        ASSERT_TRUE(set_text(path, c.path));
        EXPECT_EQ(expand_environment(path), c.expanded);
        EXPECT_EQ(std::string(text_of(path)), c.result);
    }
    // Removed after the loop so later tests see no leftover variable.
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", nullptr);
}

// 504 + 7 = 511 characters is the one length the bound cases leave open. The test asks the system
// how much room it needs and expects expand_environment to follow that answer.
TEST(ExpandEnvironment, TakesA511CharacterExpansionOnlyWhenTheSystemSaysItFits) {
    // The ANSI call wants a byte more than the text and its terminator on Windows and Wine 10,
    // not on Wine 8; the path follows what the call reports.
    const std::string folder(504, 'a');
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", folder.c_str());
    char probe[512];
    // ExpandEnvironmentStringsA returns the characters needed, counting the terminator, or 0 on
    // failure. Any value from 1 to 512 means the result fits the 512-character probe.
    const DWORD reported = ExpandEnvironmentStringsA("%QUANDOR_TEST_FOLDER%\\Halvex", probe, 512);
    const bool fits = reported != 0 && reported <= 512;
    PathBuffer path{};
    ASSERT_TRUE(set_text(path, "%QUANDOR_TEST_FOLDER%\\Halvex"));
    EXPECT_EQ(expand_environment(path), fits);
    EXPECT_EQ(std::string(text_of(path)),
              fits ? folder + "\\Halvex" : std::string("%QUANDOR_TEST_FOLDER%\\Halvex"));
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", nullptr);
}

// ---- Closing running games ---------------------------------------------------------------------

// A window of the game's class on a thread of its own that notes what is posted to it. One that
// ends on WM_QUIT destroys its window, as a game's process would end; the other keeps running
// whatever it gets, so both steps can be seen.
struct Posted {
    // Message number as taken from the window's queue.
    UINT message;
};

// Runs one window of class "QuandorCls" on its own thread and records each message taken from the
// queue for that window. posted() may be called from the test thread at any time, so the list is
// guarded by a critical section.
class GameWindowThread {
  public:
    // Blocks for up to ten seconds until the thread has created its window, so window() is already
    // set when construction returns.
    explicit GameWindowThread(bool ends_on_quit) : ends_on_quit_(ends_on_quit) {
        InitializeCriticalSection(&lock_);
        // The event is manual-reset, so it stays signalled once the window exists.
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
        WaitForSingleObject(ready_, 10000);
    }
    // Asks the loop to stop and then waits for the thread, which destroys its window before it
    // ends, before the handles and the lock it uses are released.
    ~GameWindowThread() {
        InterlockedExchange(&stop_, 1);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        DeleteCriticalSection(&lock_);
    }
    GameWindowThread(const GameWindowThread&) = delete;
    GameWindowThread& operator=(const GameWindowThread&) = delete;

    HWND window() const { return window_; }
    // Returns a copy taken under the lock, so the caller can inspect it while the thread keeps
    // appending.
    std::vector<Posted> posted() {
        EnterCriticalSection(&lock_);
        std::vector<Posted> copy = posted_;
        LeaveCriticalSection(&lock_);
        return copy;
    }

  private:
    static DWORD WINAPI run(void* self) {
        static_cast<GameWindowThread*>(self)->loop();
        return 0;
    }
    // Polls the queue every 5 ms rather than blocking, so a change of stop_ is noticed even when
    // no message arrives.
    void loop() {
        window_ = CreateWindowExA(0, "QuandorCls", "game", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetEvent(ready_);
        bool ended = false;
        while (stop_ == 0 && !ended) {
            MSG message;
            // With a null window, PeekMessageA takes messages for every window of this thread, so
            // the recording is filtered by hwnd.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.hwnd == window_) {
                    EnterCriticalSection(&lock_);
                    posted_.push_back({message.message});
                    LeaveCriticalSection(&lock_);
                }
                // Only a thread made with ends_on_quit leaves the loop on WM_QUIT. That thread
                // destroys its window at once, as an ending game would.
                if (message.message == WM_QUIT && ends_on_quit_) {
                    ended = true;
                    break;
                }
                // WM_QUIT and WM_DESTROY are recorded but not dispatched, so a window that keeps
                // running stays open after either message.
                if (message.message != WM_QUIT && message.message != WM_DESTROY) {
                    DispatchMessageA(&message);
                }
            }
            Sleep(5);
        }
        // Runs on stop or on an ending WM_QUIT. Either way the window is gone once the thread
        // ends.
        DestroyWindow(window_);
    }

    // Chosen at construction: true makes WM_QUIT end the thread.
    bool ends_on_quit_;
    CRITICAL_SECTION lock_{};
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    HWND window_ = nullptr;
    // Set by the destructor with an interlocked write and read by the loop; volatile makes the
    // loop read it again on each pass.
    volatile LONG stop_ = 0;
    std::vector<Posted> posted_;
};

class CloseRunningInstances : public testing::Test {
  protected:
    // Registers the game's window class once for the suite, with the default window procedure,
    // before any window thread creates a window of it.
    static void SetUpTestSuite() {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = "QuandorCls";
        RegisterClassA(&window_class);
    }
};

// When the program posts each message, read on its own side of the queue: the receiving
// thread may be slow to look on a busy machine.
std::vector<long long> post_times;
// Set by the test to the installed hook, so timed_post can reach the real PostMessageA.
ImportHook<decltype(&PostMessageA)>* post_hook = nullptr;
// Stamps each post at the moment it is sent, before forwarding it, so the timing check does not
// depend on when the window thread reads its queue.
BOOL WINAPI timed_post(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    post_times.push_back(steady_ms());
    return post_hook->original()(window, message, wparam, lparam);
}

// With two game windows that never end, close_running_instances must post WM_QUIT and then
// WM_DESTROY to the one FindWindowA returns, and nothing to the other.
TEST_F(CloseRunningInstances, PostsQuitThenDestroyToTheFirstGame) {
    GameWindowThread first(false);
    GameWindowThread second(false);
    ASSERT_NE(first.window(), nullptr);
    ASSERT_NE(second.window(), nullptr);
    // Which of the two windows FindWindowA finds first is not fixed, so the test asks it and
    // treats that window as the one the code will reach.
    const bool first_found = FindWindowA("QuandorCls", nullptr) == first.window();
    GameWindowThread& reached = first_found ? first : second;
    GameWindowThread& other = first_found ? second : first;

    ImportHook<decltype(&PostMessageA)> hook("user32.dll", "PostMessageA", timed_post);
    ASSERT_TRUE(hook.installed());
    post_hook = &hook;
    post_times.clear();
    // took measures the whole call, including any waits it makes after posting.
    const long long start = steady_ms();
    close_running_instances();
    const long long took = steady_ms() - start;

    // The window thread may not have read the last message when close_running_instances returns,
    // so the test waits for both records before checking.
    wait_until([&] { return reached.posted().size() >= 2; }); // the thread takes the last one
    const std::vector<Posted> posted = reached.posted();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_DESTROY));
    // The game has the first wait to leave its loop before it is asked again, and the second
    // one before the caller goes on.
    ASSERT_EQ(post_times.size(), 2u);
    // At least 330 ms must pass between the two posts, and at least 660 ms in all, so the caller
    // also waits after the second post.
    EXPECT_GE(post_times[1] - post_times[0], 330);
    EXPECT_GE(took, 660);
    EXPECT_TRUE(other.posted().empty()) << "only the first game is reached";
}

// Both windows end on WM_QUIT, so after the first post the window found first is gone. WM_DESTROY
// must then go to the window found by a new search, not to the stale handle.
TEST_F(CloseRunningInstances, LooksAgainForTheSecondStep) {
    GameWindowThread first(true);
    GameWindowThread second(true);
    const bool first_found = FindWindowA("QuandorCls", nullptr) == first.window();
    GameWindowThread& quitting = first_found ? first : second;
    GameWindowThread& remaining = first_found ? second : first;

    close_running_instances();

    // The game that got WM_QUIT ended; the one found next got WM_DESTROY.
    EXPECT_FALSE(IsWindow(quitting.window()));
    const std::vector<Posted> quit = quitting.posted();
    ASSERT_EQ(quit.size(), 1u);
    EXPECT_EQ(quit[0].message, static_cast<UINT>(WM_QUIT));
    // The remaining window keeps running after WM_DESTROY, so the test waits until its thread has
    // recorded the message.
    wait_until([&] { return !remaining.posted().empty(); });
    const std::vector<Posted> destroyed = remaining.posted();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].message, static_cast<UINT>(WM_DESTROY));
}

// ---- Shortcut writer, with the real shell-link object -------------------------------------------

std::string temp_folder() {
    // Uses a fixed subfolder of the temporary folder; GetTempPathA returns the path with a
    // trailing backslash, so no separator is added.
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return std::string(path) + "quandor-shortcut-test";
}

// Any attributes at all, folder or file, count as existing.
bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Gives each test a folder with an empty target program and no shortcut yet. TearDown deletes both
// files so RemoveDirectoryA can remove the emptied folder.
class RealShortcut : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = temp_folder();
        CreateDirectoryA(folder_.c_str(), nullptr);
        link_ = folder_ + "\\Quandor (Ombrisk).lnk";
        DeleteFileA(link_.c_str());
        // The shell-link object looks at the target, so it is a real file.
        target_ = folder_ + "\\Quandor.exe";
        // An empty file is enough; the handle is closed at once.
        const HANDLE file = CreateFileA(target_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(file);
    }
    void TearDown() override {
        DeleteFileA(link_.c_str());
        DeleteFileA(target_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    std::string folder_, link_, target_;
};

// Writes through the real shell-link object and reads the stored shortcut back. A null or empty
// working directory, and a lone quote, must store the target's folder. A leading quote is dropped
// while a closing one is kept, and show_cmd must be stored as given.
TEST_F(RealShortcut, StoresWhatItIsGiven) {
    const struct {
        const char* name;
        const char* arguments;
        const char* working_dir;
        std::string expected_dir; // relative to the folder when it starts with a backslash
        int show_cmd;
    } cases[] = {
        {"as_install_writes_it", nullptr, nullptr, "", 0},
        {"empty_working_dir", "", "", "", 0},
        {"given_working_dir", "/Uninstall /Quiet", "C:\\Games", "C:\\Games", SW_SHOWNORMAL},
        {"quoted_keeps_closing_quote", nullptr, "\"C:\\Quoted Folder\"", "C:\\Quoted Folder\"",
         SW_SHOWMINNOACTIVE},
        {"lone_quote_means_target_folder", nullptr, "\"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so every case reads its own freshly written file.
        DeleteFileA(link_.c_str());
        EXPECT_TRUE(write_shortcut(target_.c_str(), c.arguments, c.working_dir, link_.c_str(),
                                   "Quandor (Ombrisk) Spiel/Game", "", 0, c.show_cmd));
        const LoadedShortcut s = load_shortcut(link_);
        ASSERT_TRUE(s.loaded);
        EXPECT_EQ(s.path, target_);
        // A null arguments pointer must be stored as empty arguments.
        EXPECT_EQ(s.arguments, c.arguments != nullptr ? c.arguments : "");
        EXPECT_EQ(s.working_dir, c.expected_dir.empty() ? folder_ : c.expected_dir);
        EXPECT_EQ(s.description, "Quandor (Ombrisk) Spiel/Game");
        EXPECT_EQ(s.icon_path, "");
        EXPECT_EQ(s.icon_index, 0);
        EXPECT_EQ(s.stored_show_cmd, c.show_cmd);
    }
}

// When the shortcut's folder does not exist, no file appears, yet write_shortcut still returns
// true.
TEST_F(RealShortcut, AMissingFolderWritesNothingButGivesTrue) {
    const std::string link = folder_ + "\\no such folder\\Quandor (Ombrisk).lnk";
    EXPECT_TRUE(write_shortcut(target_.c_str(), nullptr, nullptr, link.c_str(), "d", "", 0, 0));
    EXPECT_FALSE(file_exists(link));
}

// A working directory of 600 characters, whether given directly or taken from the target's folder,
// makes write_shortcut return false and write no file.
TEST_F(RealShortcut, ATooLongWorkingDirectoryWritesNothing) {
    const std::string dir = "C:\\" + std::string(600, 'w');
    EXPECT_FALSE(
        write_shortcut(target_.c_str(), nullptr, dir.c_str(), link_.c_str(), "d", "", 0, 0));
    EXPECT_FALSE(file_exists(link_));
    // Taken from the target path, the same bound holds.
    const std::string target = "C:\\" + std::string(600, 't') + "\\Quandor.exe";
    EXPECT_FALSE(write_shortcut(target.c_str(), nullptr, nullptr, link_.c_str(), "d", "", 0, 0));
    EXPECT_FALSE(file_exists(link_));
}

// write_shortcut must undo its own COM initialisation, and must not end an apartment the caller
// had already opened.
TEST_F(RealShortcut, LeavesTheThreadWithoutCom) {
    write_shortcut(target_.c_str(), nullptr, nullptr, link_.c_str(), "d", "", 0, 0);
    // Had the single-threaded apartment been left open, this would be refused.
    const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(result, S_OK);
    if (SUCCEEDED(result)) {
        CoUninitialize();
    }
    // A caller's own apartment stays as it was.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_TRUE(write_shortcut(target_.c_str(), nullptr, nullptr, link_.c_str(), "d", "", 0, 0));
    // S_FALSE from a further CoInitialize means the apartment is still open. Each of the two
    // successful initialisations then needs its own CoUninitialize, hence the two calls below.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "still initialised for the caller";
    CoUninitialize();
    CoUninitialize();
}

// ---- Shortcut writer, the calls as COM and the object receive them ------------------------------

// The identifiers as the platform defines them, written out here to catch a wrong one.
constexpr GUID SHELL_LINK_CLASS = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// Compared with the identifiers the code passes, by value, in guid_name and QueryInterface.
constexpr GUID UNKNOWN_INTERFACE = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID SHELL_LINK_A_INTERFACE = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID PERSIST_FILE_INTERFACE = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Log of every COM function and object method the shortcut writer calls, in order, shared by the
// hooks and the object.
std::vector<std::string> com_calls;
// What the hooked CoCreateInstance returns; only S_OK hands out the object.
HRESULT create_result = S_OK;
// When true, QueryInterface refuses IPersistFile, so the failure path after the setters runs.
bool refuse_persist_file = false;
LONG references = 0; // of the fake object, all interfaces together

// Names an identifier for the log; anything not listed is logged as "other".
std::string guid_name(REFIID id) {
    if (IsEqualGUID(id, UNKNOWN_INTERFACE)) {
        return "IUnknown";
    }
    if (IsEqualGUID(id, SHELL_LINK_A_INTERFACE)) {
        return "IShellLinkA";
    }
    if (IsEqualGUID(id, PERSIST_FILE_INTERFACE)) {
        return "IPersistFile";
    }
    if (IsEqualGUID(id, SHELL_LINK_CLASS)) {
        return "ShellLink";
    }
    return "other";
}

// Quotes text for the log, and writes null when the pointer is null, so an empty string and a null
// pointer log differently.
std::string text_or_null(const char* text) {
    return text != nullptr ? std::string("'") + text + "'" : "null";
}

// Shell-link object whose two interfaces share one reference count held in references. Its setters
// and Save only log and succeed. Any other method logs "unexpected call", so its use shows up in
// the expected call lists.
class FakeShellLink final : public IShellLinkA, public IPersistFile {
  public:
    // IUnknown, for both interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        // *out is cleared before the interface check, so a refused query leaves no pointer behind.
        com_calls.push_back("QueryInterface " + guid_name(id));
        *out = nullptr;
        if (IsEqualGUID(id, UNKNOWN_INTERFACE) || IsEqualGUID(id, SHELL_LINK_A_INTERFACE)) {
            *out = static_cast<IShellLinkA*>(this);
        } else if (IsEqualGUID(id, PERSIST_FILE_INTERFACE) && !refuse_persist_file) {
            *out = static_cast<IPersistFile*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // Each successful query adds a reference that the caller must release; the checks of
        // references == 0 rest on this.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    // The object is a namespace-level static, so Release only counts down and never frees it.
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    // IShellLinkA: the setters are recorded, the rest is not used.
    HRESULT STDMETHODCALLTYPE SetPath(LPCSTR path) override {
        return note("SetPath " + text_or_null(path));
    }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCSTR text) override {
        return note("SetArguments " + text_or_null(text));
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCSTR dir) override {
        return note("SetWorkingDirectory " + text_or_null(dir));
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCSTR text) override {
        return note("SetDescription " + text_or_null(text));
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCSTR path, int index) override {
        return note("SetIconLocation " + text_or_null(path) + " " + std::to_string(index));
    }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int show) override {
        return note("SetShowCmd " + std::to_string(show));
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPSTR, int, WIN32_FIND_DATAA*, DWORD) override {
        return unused();
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return unused(); }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetDescription(LPSTR, int) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPSTR, int) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetArguments(LPSTR, int) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return unused(); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPSTR, int, int*) override { return unused(); }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCSTR, DWORD) override { return unused(); }
    HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return unused(); }

    // IPersistFile: Save is recorded.
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR path, BOOL remember) override {
        // Narrows the wide path for the log, character by character. Anything outside ASCII
        // becomes '?', and a null path gives the empty text.
        std::string narrow;
        for (const wchar_t* p = path; p != nullptr && *p != L'\0'; ++p) {
            narrow += *p < 128 ? static_cast<char>(*p) : '?';
        }
        // remember is logged as a number, so BOOL FALSE shows as 0.
        return note("Save L'" + narrow + "' " + std::to_string(remember));
    }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return unused(); }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return unused(); }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR, DWORD) override { return unused(); }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return unused(); }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) override { return unused(); }

  private:
    static HRESULT note(const std::string& call) {
        com_calls.push_back(call);
        return S_OK;
    }
    static HRESULT unused() {
        com_calls.push_back("unexpected call");
        return E_NOTIMPL;
    }
};

// The one object every hooked CoCreateInstance call hands out.
FakeShellLink fake_link;

HRESULT WINAPI fake_co_initialize(LPVOID reserved) {
    // Logs whether the reserved argument was null; the test expects it to be.
    com_calls.push_back(reserved == nullptr ? "CoInitialize null" : "CoInitialize reserved");
    return S_OK;
}

void WINAPI fake_co_uninitialize() {
    // Logs how many references are still held when COM is ended, so a missing Release shows up as
    // a nonzero count.
    com_calls.push_back("CoUninitialize, references " + std::to_string(references));
}

// Logs the class, whether an outer object was given, the context number and the requested
// interface, then hands out the object as its IShellLinkA side with one reference.
HRESULT WINAPI fake_co_create_instance(REFCLSID class_id, LPUNKNOWN outer, DWORD context, REFIID id,
                                       LPVOID* out) {
    com_calls.push_back("CoCreateInstance " + guid_name(class_id) + " outer " +
                        (outer == nullptr ? "null" : "given") + " context " +
                        std::to_string(context) + " " + guid_name(id));
    *out = nullptr;
    // Any result other than S_OK, including the success code S_FALSE, leaves *out null.
    if (create_result != S_OK) {
        return create_result;
    }
    *out = static_cast<IShellLinkA*>(&fake_link);
    fake_link.AddRef();
    return S_OK;
}

// Hooks the three ole32 imports for the whole test and resets the shared log, result and reference
// count before each test, so cases do not see each other's state.
class RecordedShortcut : public testing::Test {
  protected:
    void SetUp() override {
        com_calls.clear();
        create_result = S_OK;
        refuse_persist_file = false;
        references = 0;
        ASSERT_TRUE(initialize_.installed());
        ASSERT_TRUE(uninitialize_.installed());
        ASSERT_TRUE(create_.installed());
    }

    // Members are constructed before SetUp runs, so the hooks are already in place when SetUp
    // checks installed().
    ImportHook<decltype(&CoInitialize)> initialize_{"ole32.dll", "CoInitialize",
                                                    fake_co_initialize};
    ImportHook<decltype(&CoUninitialize)> uninitialize_{"ole32.dll", "CoUninitialize",
                                                        fake_co_uninitialize};
    ImportHook<decltype(&CoCreateInstance)> create_{"ole32.dll", "CoCreateInstance",
                                                    fake_co_create_instance};
};

// The full sequence: COM is started, the object is made and queried for IShellLinkA, every setter
// runs, IPersistFile is queried, Save runs, and COM ends with no reference left. Null arguments
// reach SetArguments as '', and the working directory becomes the target's folder without its
// trailing backslash.
TEST_F(RecordedShortcut, CallsTheObjectInOrderAndReleasesEverything) {
    EXPECT_TRUE(write_shortcut("C:\\Program Files (x86)\\Halvex\\Quandor\\Quandor.exe", nullptr,
                               nullptr, "C:\\Start\\Quandor (Ombrisk).lnk",
                               "Quandor (Ombrisk) Spiel/Game", "", 0, 0));
    const std::vector<std::string> expected = {
        "CoInitialize null",
        "CoCreateInstance ShellLink outer null context 5 IUnknown",
        "QueryInterface IShellLinkA",
        "SetPath 'C:\\Program Files (x86)\\Halvex\\Quandor\\Quandor.exe'",
        "SetArguments ''",
        "SetWorkingDirectory 'C:\\Program Files (x86)\\Halvex\\Quandor'",
        "SetDescription 'Quandor (Ombrisk) Spiel/Game'",
        "SetIconLocation '' 0",
        "SetShowCmd 0",
        "QueryInterface IPersistFile",
        "Save L'C:\\Start\\Quandor (Ombrisk).lnk' 0",
        "CoUninitialize, references 0",
    };
    EXPECT_EQ(com_calls, expected);
}

TEST_F(RecordedShortcut, PassesArgumentsIconAndShowValueOn) {
    EXPECT_TRUE(
        write_shortcut("\"C:\\game.exe", "/a b", "", "C:\\x.lnk", "", "C:\\icons.dll", 3, 7));
    // Entries 3 to 8 are the six setters, after CoInitialize, CoCreateInstance and the IShellLinkA
    // query.
    const std::vector<std::string> setters(com_calls.begin() + 3, com_calls.begin() + 9);
    const std::vector<std::string> expected = {
        "SetPath '\"C:\\game.exe'",          "SetArguments '/a b'",
        "SetWorkingDirectory '\"C:'",        "SetDescription ''",
        "SetIconLocation 'C:\\icons.dll' 3", "SetShowCmd 7",
    };
    EXPECT_EQ(setters, expected);
}

// Each failure must end COM and leave no reference held. A refused CoCreateInstance, including
// S_FALSE, and a refused IPersistFile query both give false without a Save. A working directory
// that is too long gives false before COM is touched at all.
TEST_F(RecordedShortcut, FailuresReleaseWhatIsHeldAndLeaveCom) {
    const struct {
        const char* name;
        HRESULT create;
        bool refuse_persist;
        std::string working_dir;
        std::vector<std::string> calls;
    } cases[] = {
        {"object_not_made",
         REGDB_E_CLASSNOTREG,
         false,
         "",
         {"CoInitialize null", "CoCreateInstance ShellLink outer null context 5 IUnknown",
          "CoUninitialize, references 0"}},
        {"create_gives_another_success",
         S_FALSE,
         false,
         "",
         {"CoInitialize null", "CoCreateInstance ShellLink outer null context 5 IUnknown",
          "CoUninitialize, references 0"}},
        {"no_persist_file",
         S_OK,
         true,
         "",
         {"CoInitialize null", "CoCreateInstance ShellLink outer null context 5 IUnknown",
          "QueryInterface IShellLinkA", "SetPath 'C:\\a\\b.exe'", "SetArguments ''",
          "SetWorkingDirectory 'C:\\a'", "SetDescription 'd'", "SetIconLocation '' 0",
          "SetShowCmd 0", "QueryInterface IPersistFile", "CoUninitialize, references 0"}},
        {"working_dir_too_long", S_OK, false, std::string(600, 'w'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        com_calls.clear();
        // Reset per case, so a reference left by one case cannot hide in the next.
        references = 0;
        create_result = c.create;
        refuse_persist_file = c.refuse_persist;
        // c_str() of an empty working_dir passes an empty string, not null.
        EXPECT_FALSE(write_shortcut("C:\\a\\b.exe", nullptr, c.working_dir.c_str(), "C:\\x.lnk",
                                    "d", "", 0, 0));
        EXPECT_EQ(com_calls, c.calls);
        EXPECT_EQ(references, 0);
    }
}

// A null link path still reaches Save, as the empty text; Save is the last call before
// CoUninitialize.
TEST_F(RecordedShortcut, AnAbsentLinkPathIsSavedAsTheEmptyText) {
    EXPECT_TRUE(write_shortcut("C:\\a\\b.exe", nullptr, nullptr, nullptr, "d", "", 0, 0));
    ASSERT_GE(com_calls.size(), 2u);
    EXPECT_EQ(com_calls[com_calls.size() - 2], "Save L'' 0");
}

// ---- The elevation bound -----------------------------------------------------------------------

ImportHook<decltype(&GetTokenInformation)>* token_hook = nullptr;
// The elevation flag the hooked query reports.
DWORD reported_elevation = 0;
// When true, the hooked query fails with ERROR_INVALID_PARAMETER.
bool token_query_fails = false;

// Answers only TokenElevation queries and forwards every other information class to the real
// function through token_hook.
BOOL WINAPI fake_token_information(HANDLE token, TOKEN_INFORMATION_CLASS what, LPVOID out,
                                   DWORD size, PDWORD needed) {
    if (what != TokenElevation) {
        return token_hook->original()(token, what, out, size, needed);
    }
    if (token_query_fails) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = reported_elevation;
    *needed = sizeof(TOKEN_ELEVATION);
    return TRUE;
}

// may_request_elevation must be true only for a limited token, or an unreadable one, and only
// while QUANDOR_ELEVATION_REQUESTED is unset. The variable, set to "1", marks a process started by
// an elevation request.
TEST(Elevation, AskedOnlyByAProcessWithoutHigherRightsThatWasNotStartedForThem) {
    ImportHook<decltype(&GetTokenInformation)> hook("advapi32.dll", "GetTokenInformation",
                                                    fake_token_information);
    ASSERT_TRUE(hook.installed());
    token_hook = &hook;
    const struct {
        const char* name;
        DWORD elevated;
        bool query_fails;
        bool started_for_elevation;
        bool asks;
    } cases[] = {
        {"limited", 0, false, false, true},
        {"elevated", 1, false, false, false},
        {"unknown_elevation_asks_as_the_system_would", 0, true, false, true},
        {"limited_but_started_by_an_elevation_request", 0, false, true, false},
        {"elevated_and_started_by_one", 1, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported_elevation = c.elevated;
        token_query_fails = c.query_fails;
        // A null value removes the variable, so "not started for elevation" means absent, not
        // empty.
        SetEnvironmentVariableA("QUANDOR_ELEVATION_REQUESTED",
                                c.started_for_elevation ? "1" : nullptr);
        EXPECT_EQ(may_request_elevation(), c.asks);
    }
    SetEnvironmentVariableA("QUANDOR_ELEVATION_REQUESTED", nullptr);
}

// Without hooks, the answer must match the real token of this test process, whichever way that
// token is set.
TEST(Elevation, FollowsTheRealTokenOfThisProcess) {
    // Wine 8 makes every process elevated, Wine 10 a limited one like Windows; either way the
    // answer is the token's.
    HANDLE token = nullptr;
    ASSERT_NE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token), 0);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    ASSERT_NE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size), 0);
    CloseHandle(token);
    EXPECT_EQ(may_request_elevation(), elevation.TokenIsElevated == 0);
}

// ---- Installation and uninstallation, as Windows receives their calls ---------------------------

// The steps run in this process against a machine the hooks make up: every call that would
// change it is recorded and answered as that machine would, nothing is written, no game is
// closed and no process is started.
struct MadeUpMachine {
    // When false, the copy fails with ERROR_ACCESS_DENIED.
    bool copy_succeeds = true;
    DWORD shortcut_error = ERROR_SUCCESS; // what deleting the shortcut meets
    LSTATUS key_status = ERROR_SUCCESS;   // what deleting the key answers
    // What the token query reports as TokenIsElevated.
    DWORD elevated = 0;
};
// Reset in SetupSteps::SetUp; each test then changes only the fields it needs.
MadeUpMachine machine;
std::vector<std::string> setup_calls;
constexpr char MARKER[] = "QUANDOR_ELEVATION_REQUESTED";
// The command line the setup sees; the elevated copy must be given everything after the program
// name, here "/S".
constexpr char COMMAND_LINE[] = "QuandorSetup.exe /S";

// Reads the marker at the moment of a call. "none" covers both an unset variable and a value too
// long for the buffer.
std::string marker_value() {
    char value[16];
    const DWORD length = GetEnvironmentVariableA(MARKER, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : "none";
}

// Logs source, destination and the fail-if-exists flag, and sets the last error so a caller that
// reads it sees the made-up outcome.
BOOL WINAPI made_up_copy(LPCSTR from, LPCSTR to, BOOL fail_if_exists) {
    setup_calls.push_back(std::string("CopyFileA ") + from + " " + to + " " +
                          std::to_string(fail_if_exists));
    SetLastError(machine.copy_succeeds ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    return machine.copy_succeeds ? TRUE : FALSE;
}

BOOL WINAPI made_up_delete_file(LPCSTR path) {
    setup_calls.push_back(std::string("DeleteFileA ") + path);
    // Streams are not the shortcut; their result is not looked at anyway.
    const bool stream = std::strlen(path) > 2 && std::strchr(path + 2, ':') != nullptr;
    const DWORD error = stream ? ERROR_SUCCESS : machine.shortcut_error;
    SetLastError(error);
    return error == ERROR_SUCCESS ? TRUE : FALSE;
}

BOOL WINAPI made_up_create_folder(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    setup_calls.push_back(std::string("CreateDirectoryA ") + path);
    return TRUE;
}

// Every key open is refused, so the install's value writers log one open each and never set a
// value.
LSTATUS WINAPI made_up_create_key(HKEY, LPCSTR path, DWORD, LPSTR, DWORD, REGSAM,
                                  LPSECURITY_ATTRIBUTES, PHKEY, LPDWORD) {
    setup_calls.push_back(std::string("RegCreateKeyExA ") + path);
    return ERROR_ACCESS_DENIED; // so no value is set
}

// Logs the path and whether the root is HKEY_LOCAL_MACHINE, and answers with the configured
// status.
LSTATUS WINAPI made_up_delete_key(HKEY root, LPCSTR path) {
    setup_calls.push_back(std::string("delete key ") + path +
                          (root == HKEY_LOCAL_MACHINE ? " in HKLM" : " elsewhere"));
    return machine.key_status;
}

#ifdef _WIN64
// On 64-bit builds only a delete in the 32-bit view is answered as the machine would; any other
// view is refused without a log entry.
LSTATUS WINAPI made_up_delete_key_ex(HKEY root, LPCSTR path, REGSAM view, DWORD) {
    return view == KEY_WOW64_32KEY ? made_up_delete_key(root, path) : ERROR_INVALID_PARAMETER;
}
#endif

// Logs whether an owner window or a folder was given, the verb, file, parameters and show value,
// and the marker as it is when the process would start. The value returned is above 32, which
// ShellExecuteA callers read as success.
HINSTANCE WINAPI made_up_shell_execute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                       LPCSTR folder, INT show) {
    setup_calls.push_back(std::string("ShellExecuteA ") + (owner == nullptr ? "" : "owner ") +
                          verb + " " + file + " [" + parameters + "]" +
                          (folder == nullptr ? "" : " folder") + " show " + std::to_string(show) +
                          " marker " + marker_value());
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}

// No game window is ever found, so no close steps run.
HWND WINAPI no_running_game(LPCSTR, LPCSTR) {
    return nullptr;
}

// Makes every Sleep in the hooked module return at once, so the steps run without waiting.
VOID WINAPI no_wait(DWORD) {}

// Returns a static copy, so the pointer stays valid after the call, as GetCommandLineA's does.
LPSTR WINAPI made_up_command_line() {
    static char line[sizeof COMMAND_LINE];
    std::memcpy(line, COMMAND_LINE, sizeof COMMAND_LINE);
    return line;
}

// Shortcut creation always fails with class not registered, so no shell-link object is made during
// these steps.
HRESULT WINAPI no_shell_link(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    setup_calls.push_back("CoCreateInstance");
    *out = nullptr;
    return REGDB_E_CLASSNOTREG;
}

// Answers TokenElevation from machine.elevated and forwards other classes through token_hook,
// which SetupSteps points at its own hook.
BOOL WINAPI made_up_elevation(HANDLE token, TOKEN_INFORMATION_CLASS what, LPVOID out, DWORD size,
                              PDWORD needed) {
    if (what != TokenElevation) {
        return token_hook->original()(token, what, out, size, needed);
    }
    static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = machine.elevated;
    *needed = sizeof(TOKEN_ELEVATION);
    return TRUE;
}

// Expands with the test's own environment, to build the paths the code under test must produce; an
// empty string signals failure or a result over 1024 characters.
std::string expanded(const char* text) {
    char out[1024];
    const DWORD length = ExpandEnvironmentStringsA(text, out, sizeof out);
    return length > 0 && length <= sizeof out ? std::string(out) : std::string();
}

// Full path of this test program, which the setup copies and restarts as itself.
std::string this_program() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

// The system folder, where the uninstall's cmd.exe is expected.
std::string system_folder() {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, length);
}

class SetupSteps : public testing::Test {
  protected:
    // Resets the machine, the log and the marker, and points token_hook at this fixture's hook
    // before any step can query the token.
    void SetUp() override {
        machine = {};
        setup_calls.clear();
        SetEnvironmentVariableA(MARKER, nullptr);
        token_hook = &token_;
        for (const bool installed :
             {copy_.installed(), delete_file_.installed(), create_folder_.installed(),
              create_key_.installed(), delete_key_.installed(), shell_.installed(),
              find_.installed(), sleep_.installed(), command_line_.installed(),
              shell_link_.installed(), token_.installed()}) {
            ASSERT_TRUE(installed);
        }
    }
    void TearDown() override { SetEnvironmentVariableA(MARKER, nullptr); }

    // The calls of one kind, in their order.
    static std::vector<std::string> calls_of(const std::string& kind) {
        std::vector<std::string> found;
        for (const std::string& call : setup_calls) {
            if (call.starts_with(kind + " ")) {
                found.push_back(call);
            }
        }
        return found;
    }
    // Position of the first entry of a kind, or -1 when there is none.
    static std::ptrdiff_t first_index(const std::string& kind) {
        for (std::size_t i = 0; i < setup_calls.size(); ++i) {
            if (setup_calls[i].starts_with(kind + " ")) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    }

    // Where the install must copy the program: the x86 program files folder, expanded here the
    // same way.
    const std::string program_file =
        expanded("%ProgramFiles(x86)%\\Halvex\\Quandor") + "\\Quandor.exe";

  private:
    ImportHook<decltype(&CopyFileA)> copy_{"kernel32.dll", "CopyFileA", made_up_copy};
    ImportHook<decltype(&DeleteFileA)> delete_file_{"kernel32.dll", "DeleteFileA",
                                                    made_up_delete_file};
    ImportHook<decltype(&CreateDirectoryA)> create_folder_{"kernel32.dll", "CreateDirectoryA",
                                                           made_up_create_folder};
    ImportHook<decltype(&RegCreateKeyExA)> create_key_{"advapi32.dll", "RegCreateKeyExA",
                                                       made_up_create_key};
#ifdef _WIN64
    ImportHook<decltype(&RegDeleteKeyExA)> delete_key_{"advapi32.dll", "RegDeleteKeyExA",
                                                       made_up_delete_key_ex};
#else
    ImportHook<decltype(&RegDeleteKeyA)> delete_key_{"advapi32.dll", "RegDeleteKeyA",
                                                     made_up_delete_key};
#endif
    ImportHook<decltype(&ShellExecuteA)> shell_{"shell32.dll", "ShellExecuteA",
                                                made_up_shell_execute};
    ImportHook<decltype(&FindWindowA)> find_{"user32.dll", "FindWindowA", no_running_game};
    ImportHook<decltype(&Sleep)> sleep_{"kernel32.dll", "Sleep", no_wait};
    ImportHook<decltype(&GetCommandLineA)> command_line_{"kernel32.dll", "GetCommandLineA",
                                                         made_up_command_line};
    ImportHook<decltype(&CoCreateInstance)> shell_link_{"ole32.dll", "CoCreateInstance",
                                                        no_shell_link};
    ImportHook<decltype(&GetTokenInformation)> token_{"advapi32.dll", "GetTokenInformation",
                                                      made_up_elevation};
};

// Install with the copy allowed: exactly one copy of this program to program_file, then deletion
// of its Zone.Identifier stream before any registry key is opened. Twelve value writes are each
// refused and no elevated copy is started, and the run ends with EXIT_INSTALL_ENDED.
TEST_F(SetupSteps, ACopiedProgramLosesItsDownloadMarkBeforeTheEntryIsWritten) {
    EXPECT_EQ(run_installation(true, false), EXIT_INSTALL_ENDED);
    // An empty result would mean the folder could not be expanded and the expected calls would be
    // meaningless.
    ASSERT_FALSE(program_file.empty());
    EXPECT_EQ(calls_of("CopyFileA"), (std::vector<std::string>{"CopyFileA " + this_program() + " " +
                                                               program_file + " 0"}));
    EXPECT_EQ(calls_of("DeleteFileA"),
              (std::vector<std::string>{"DeleteFileA " + program_file + ":Zone.Identifier"}));
    EXPECT_LT(first_index("CopyFileA"), first_index("DeleteFileA"));
    EXPECT_LT(first_index("DeleteFileA"), first_index("RegCreateKeyExA"));
    // Each value write opens the key once, so 12 opens stand for 12 values attempted even though
    // all are refused.
    EXPECT_EQ(calls_of("RegCreateKeyExA").size(), 12u);
    EXPECT_TRUE(calls_of("ShellExecuteA").empty());
}

// The marker must be set when the elevated copy starts: where elevation changes nothing (UAC
// off), it is all that keeps the copy from asking again, without end.
TEST_F(SetupSteps, AFailedCopyKeepsTheMarkAndHandsTheWorkToOneElevatedCopy) {
    // With the copy refused and the marker unset, the install must start one elevated copy with
    // "runas", the original arguments and show 1. The marker must already read "1" when that copy
    // starts.
    machine.copy_succeeds = false;
    EXPECT_EQ(run_installation(true, false), EXIT_ELEVATION_REQUESTED);
    EXPECT_TRUE(calls_of("DeleteFileA").empty()) << "nothing to unmark after a failed copy";
    EXPECT_TRUE(calls_of("RegCreateKeyExA").empty());
    EXPECT_EQ(calls_of("ShellExecuteA"),
              (std::vector<std::string>{"ShellExecuteA runas " + this_program() +
                                        " [/S] show 1 marker 1"}));
}

// Uninstall deletes the shortcut and then the key, and starts cmd.exe hidden to remove both
// folders. An access-denied result from either deletion, in a limited process not started for
// elevation, hands the work to one elevated copy instead.
TEST_F(SetupSteps, UninstallHandsARefusedRemovalToOneElevatedCopy) {
    const std::string start_menu =
        expanded("%ALLUSERSPROFILE%\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex\\Quandor");
    const std::string install_folder = expanded("%ProgramFiles(x86)%\\Halvex\\Quandor");
    const std::string delete_shortcut = "DeleteFileA " + start_menu + "\\Quandor (Ombrisk).lnk";
    const std::string delete_key =
        "delete key SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quandor in HKLM";
    // The folders are removed by cmd.exe with RD /S /Q, start menu folder first, started hidden
    // with show 0. The marker part is appended per case, since it depends on the environment.
    const std::string remove_folders = "ShellExecuteA open " + system_folder() +
                                       "\\cmd.exe [/c RD /S /Q \"" + start_menu +
                                       "\" & RD /S /Q \"" + install_folder + "\"] show 0";
    const std::string elevate =
        "ShellExecuteA runas " + this_program() + " [/Uninstall /Quiet] show 1 marker 1";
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setup_calls.clear();
        machine.shortcut_error = c.shortcut_error;
        machine.key_status = c.key_status;
        machine.elevated = c.elevated;
        // Set for the case that plays the copy started by an elevation request; in the others it
        // is removed.
        SetEnvironmentVariableA(MARKER, c.started_for_elevation ? "1" : nullptr);
        EXPECT_EQ(run_uninstallation(true, false), c.code);
        std::vector<std::string> removals;
        // Folder creations are left out, so only removal steps and process starts are compared.
        for (const std::string& call : setup_calls) {
            if (!call.starts_with("CreateDirectoryA")) {
                removals.push_back(call);
            }
        }
        EXPECT_EQ(removals, c.calls);
    }
}

} // namespace
