// The shortcut writer, with the real shell-link object and with the calls as COM and the object
// receive them.
#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/win32/shortcut.h"
#include "tests/common/import_hook.h"
#include "tests/common/shortcut_reader.h"

namespace {

// GetTempPathA's result ends in a backslash, so the folder name is appended directly.
std::string temp_folder() {
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, path);
    return std::string(path) + "quandor-shortcut-test";
}

// Any attributes at all mean the path exists, whether it is a file or a folder.
bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each test gets the folder, an empty target file in it and no link, and uses the real COM and
// shell-link object.
class RealShortcut : public testing::Test {
  protected:
    void SetUp() override {
        folder_ = temp_folder();
        // If the folder is left from an earlier run, CreateDirectoryA fails, and that failure is
        // ignored.
        CreateDirectoryA(folder_.c_str(), nullptr);
        link_ = folder_ + "\\Quandor (Ombrisk).lnk";
        DeleteFileA(link_.c_str());
        // The shell-link object looks at the target, so it is a real file.
        target_ = folder_ + "\\Quandor.exe";
        // CREATE_ALWAYS empties any leftover file; an empty file is enough for the object to find.
        const HANDLE file = CreateFileA(target_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        CloseHandle(file);
    }
    // The files go first because RemoveDirectoryA removes only an empty folder.
    void TearDown() override {
        DeleteFileA(link_.c_str());
        DeleteFileA(target_.c_str());
        RemoveDirectoryA(folder_.c_str());
    }

    std::string folder_, link_, target_;
};

// An empty expected_dir means the link read back holds the target's own folder. That is the case
// for a null directory, an empty one and a lone quote. A quoted directory comes back without its
// opening quote but with its closing one.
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
        // The link is removed before each case, so a file left by the previous case cannot be read
        // back instead.
        DeleteFileA(link_.c_str());
        EXPECT_TRUE(write_shortcut(target_.c_str(), c.arguments, c.working_dir, link_.c_str(),
                                   "Quandor (Ombrisk) Spiel/Game", "", 0, c.show_cmd));
        const LoadedShortcut s = load_shortcut(link_);
        ASSERT_TRUE(s.loaded);
        EXPECT_EQ(s.path, target_);
        EXPECT_EQ(s.arguments, c.arguments != nullptr ? c.arguments : "");
        // folder_ is the target's folder, since target_ lies directly in it.
        EXPECT_EQ(s.working_dir, c.expected_dir.empty() ? folder_ : c.expected_dir);
        EXPECT_EQ(s.description, "Quandor (Ombrisk) Spiel/Game");
        EXPECT_EQ(s.icon_path, "");
        EXPECT_EQ(s.icon_index, 0);
        EXPECT_EQ(s.stored_show_cmd, c.show_cmd);
    }
}

// The link's folder does not exist, so no file appears, yet the call reports true.
TEST_F(RealShortcut, AMissingFolderWritesNothingButGivesTrue) {
    const std::string link = folder_ + "\\no such folder\\Quandor (Ombrisk).lnk";
    EXPECT_TRUE(write_shortcut(target_.c_str(), nullptr, nullptr, link.c_str(), "d", "", 0, 0));
    EXPECT_FALSE(file_exists(link));
}

// The 600-character directory is refused and nothing is written. The recorded cases below show the
// refusal comes before any COM call.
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

// After the writer returns, CoInitializeEx for a multithreaded apartment gives S_OK only if the
// writer left no apartment open on the thread.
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
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE) << "still initialised for the caller";
    CoUninitialize();
    CoUninitialize();
}

// ---- Shortcut writer, the calls as COM and the object receive them ------------------------------

// The identifiers as the platform defines them, written out here to catch a wrong one.
constexpr GUID SHELL_LINK_CLASS = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID UNKNOWN_INTERFACE = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID SHELL_LINK_A_INTERFACE = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID PERSIST_FILE_INTERFACE = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Every fake COM function and object method appends one line in call order. create_result and
// refuse_persist_file steer failures. references counts AddRef minus Release over both interfaces,
// so 0 when COM is left means every pointer was released.
std::vector<std::string> com_calls;
HRESULT create_result = S_OK;
bool refuse_persist_file = false;
LONG references = 0; // of the fake object, all interfaces together

// Any identifier not listed reads as "other", so an unexpected interface shows up as a mismatch in
// the expected list.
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

// Quotes real text, so a null pointer ("null") stays distinct from an empty text ("''").
std::string text_or_null(const char* text) {
    return text != nullptr ? std::string("'") + text + "'" : "null";
}

// One object carries both interfaces, so QueryInterface can hand out either. It is a global and is
// never deleted; Release only counts.
class FakeShellLink final : public IShellLinkA, public IPersistFile {
  public:
    // IUnknown, for both interfaces.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        // *out is cleared before any answer, so a refused interface leaves the caller with null.
        com_calls.push_back("QueryInterface " + guid_name(id));
        *out = nullptr;
        // IUnknown is answered with the IShellLinkA pointer, the same one CoCreateInstance hands
        // out.
        if (IsEqualGUID(id, UNKNOWN_INTERFACE) || IsEqualGUID(id, SHELL_LINK_A_INTERFACE)) {
            *out = static_cast<IShellLinkA*>(this);
        } else if (IsEqualGUID(id, PERSIST_FILE_INTERFACE) && !refuse_persist_file) {
            *out = static_cast<IPersistFile*>(this);
        } else {
            return E_NOINTERFACE;
        }
        // Each interface handed out adds a reference, which the writer must release for the count
        // to end at 0.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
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
    // Any getter or other method records "unexpected call", which breaks every expected list, and
    // fails with E_NOTIMPL.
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
        // The wide path is narrowed to ASCII for comparison, with '?' for anything else. A null
        // path gives the empty text.
        std::string narrow;
        for (const wchar_t* p = path; p != nullptr && *p != L'\0'; ++p) {
            narrow += *p < 128 ? static_cast<char>(*p) : '?';
        }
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

// The single instance is reused by every recorded test; SetUp resets its count.
FakeShellLink fake_link;

// Always succeeds and notes only whether the reserved pointer was null.
HRESULT WINAPI fake_co_initialize(LPVOID reserved) {
    com_calls.push_back(reserved == nullptr ? "CoInitialize null" : "CoInitialize reserved");
    return S_OK;
}

// The count is taken when COM is left, so "references 0" proves every interface was released
// before that call.
void WINAPI fake_co_uninitialize() {
    com_calls.push_back("CoUninitialize, references " + std::to_string(references));
}

// Any create_result other than S_OK is returned with *out left null. That includes S_FALSE, which
// is a success code, yet the writer still fails on it.
HRESULT WINAPI fake_co_create_instance(REFCLSID class_id, LPUNKNOWN outer, DWORD context, REFIID id,
                                       LPVOID* out) {
    com_calls.push_back("CoCreateInstance " + guid_name(class_id) + " outer " +
                        (outer == nullptr ? "null" : "given") + " context " +
                        std::to_string(context) + " " + guid_name(id));
    *out = nullptr;
    if (create_result != S_OK) {
        return create_result;
    }
    *out = static_cast<IShellLinkA*>(&fake_link);
    fake_link.AddRef();
    return S_OK;
}

// The hooks are members, so they are installed for each test and removed with the fixture. SetUp
// resets the steering state before checking them.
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

    ImportHook<decltype(&CoInitialize)> initialize_{"ole32.dll", "CoInitialize",
                                                    fake_co_initialize};
    ImportHook<decltype(&CoUninitialize)> uninitialize_{"ole32.dll", "CoUninitialize",
                                                        fake_co_uninitialize};
    ImportHook<decltype(&CoCreateInstance)> create_{"ole32.dll", "CoCreateInstance",
                                                    fake_co_create_instance};
};

// A null argument text reaches the object as ''. The working directory is the target cut at its
// last backslash: "...\\Quandor\\Quandor.exe" gives "...\\Quandor". The link is saved with
// remember 0, and COM is left last with no references held.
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

// Entries 3 to 8 follow CoInitialize, CoCreateInstance and the first QueryInterface. With an empty
// working directory it is derived from the target: "\"C:\\game.exe" cut at its last backslash
// gives "\"C:", quote included.
TEST_F(RecordedShortcut, PassesArgumentsIconAndShowValueOn) {
    EXPECT_TRUE(
        write_shortcut("\"C:\\game.exe", "/a b", "", "C:\\x.lnk", "", "C:\\icons.dll", 3, 7));
    const std::vector<std::string> setters(com_calls.begin() + 3, com_calls.begin() + 9);
    const std::vector<std::string> expected = {
        "SetPath '\"C:\\game.exe'",          "SetArguments '/a b'",
        "SetWorkingDirectory '\"C:'",        "SetDescription ''",
        "SetIconLocation 'C:\\icons.dll' 3", "SetShowCmd 7",
    };
    EXPECT_EQ(setters, expected);
}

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
    // Each failure still ends with CoUninitialize at 0 references. A too-long working directory
    // makes no COM call at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        com_calls.clear();
        references = 0;
        create_result = c.create;
        refuse_persist_file = c.refuse_persist;
        // c_str() of an empty string is "", not null, so those cases still derive "C:\\a" from the
        // target.
        EXPECT_FALSE(write_shortcut("C:\\a\\b.exe", nullptr, c.working_dir.c_str(), "C:\\x.lnk",
                                    "d", "", 0, 0));
        EXPECT_EQ(com_calls, c.calls);
        EXPECT_EQ(references, 0);
    }
}

// The Save is the second-last entry because CoUninitialize is always recorded last.
TEST_F(RecordedShortcut, AnAbsentLinkPathIsSavedAsTheEmptyText) {
    EXPECT_TRUE(write_shortcut("C:\\a\\b.exe", nullptr, nullptr, nullptr, "d", "", 0, 0));
    ASSERT_GE(com_calls.size(), 2u);
    EXPECT_EQ(com_calls[com_calls.size() - 2], "Save L'' 0");
}

} // namespace
