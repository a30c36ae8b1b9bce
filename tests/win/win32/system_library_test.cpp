// Libraries from the system folder only: how one is loaded, and the limit on every later load.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/import_hook.h"
#include "win32/system_library.h"

namespace {

struct LibraryLoad {
    std::wstring name;
    DWORD flags;
};
// Each call the fakes receive, in order; 0xFFFFFFFF as flags marks one that came through
// LoadLibraryW, which takes no flags.
std::vector<LibraryLoad> loads;
bool refuse_search_flag = false;

HMODULE WINAPI recorded_load_ex(LPCWSTR name, HANDLE file, DWORD flags) {
    loads.push_back({name, flags});
    // Refusing with ERROR_INVALID_PARAMETER stands for a system that does not know the search
    // flag; a file handle is refused in every case.
    if (refuse_search_flag || file != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Distinct fake handles, so the returned value tells which of the two loads produced it.
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x10000));
}

HMODULE WINAPI recorded_load(LPCWSTR name) {
    loads.push_back({name, 0xFFFFFFFF});
    return reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x20000));
}

std::wstring system_folder() {
    wchar_t path[MAX_PATH];
    // The length excludes the terminator; a failed call gives 0 and so an empty folder.
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    return std::wstring(path, length);
}

TEST(SystemLibrary, IsLoadedByTheSystemFolderSearchOrElseByItsFullPathThere) {
    ImportHook<decltype(&LoadLibraryExW)> load_ex("kernel32.dll", "LoadLibraryExW",
                                                  recorded_load_ex);
    ImportHook<decltype(&LoadLibraryW)> load("kernel32.dll", "LoadLibraryW", recorded_load);
    ASSERT_TRUE(load_ex.installed() && load.installed());
    loads.clear();
    refuse_search_flag = false;
    EXPECT_EQ(load_system_library(L"winmm.dll"),
              reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x10000)));
    // With the flag accepted there is exactly one call, by bare name.
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].name, L"winmm.dll");
    EXPECT_EQ(loads[0].flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));

    // Windows 7 before its update refuses the flag.
    loads.clear();
    refuse_search_flag = true;
    EXPECT_EQ(load_system_library(L"winmm.dll"),
              reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x20000)));
    // The refused LoadLibraryExW stays recorded first, and the plain fallback load comes second.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].name, system_folder() + L"\\winmm.dll");
    EXPECT_EQ(loads[1].flags, 0xFFFFFFFFu) << "a plain load by the full path";
}

DWORD directories_set = 0;
BOOL WINAPI recorded_set_directories(DWORD flags) {
    directories_set = flags;
    return TRUE;
}

TEST(SystemLibrary, LaterLoadsAreLimitedToTheSystemFolder) {
    const LookupHook hook("SetDefaultDllDirectories",
                          reinterpret_cast<void*>(recorded_set_directories));
    ASSERT_TRUE(hook.installed());
    directories_set = 0;
    // limit_library_search has to hand exactly the system-folder flag to SetDefaultDllDirectories.
    limit_library_search();
    EXPECT_EQ(directories_set, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

TEST(SystemLibrary, TheRealSoundLibraryComesFromTheSystemFolder) {
    const HMODULE library = load_system_library(L"winmm.dll");
    ASSERT_NE(library, nullptr);
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(library, path, MAX_PATH);
    // A 32-bit process on 64-bit Windows gets its system libraries from SysWOW64.
    wchar_t wow64_folder[MAX_PATH];
    // Returns 0 where the system has no such folder, and that comparison is then skipped; names
    // are compared without regard to case.
    const UINT wow64_length = GetSystemWow64DirectoryW(wow64_folder, MAX_PATH);
    const std::wstring file(path, length);
    const bool in_system_folder =
        lstrcmpiW(file.c_str(), (system_folder() + L"\\winmm.dll").c_str()) == 0 ||
        (wow64_length > 0 &&
         lstrcmpiW(file.c_str(),
                   (std::wstring(wow64_folder, wow64_length) + L"\\winmm.dll").c_str()) == 0);
    EXPECT_TRUE(in_system_folder) << std::string(file.begin(), file.end());
    // The export shows that a usable sound library was loaded, not just a file of that name.
    EXPECT_NE(GetProcAddress(library, "PlaySoundW"), nullptr);
}

} // namespace
