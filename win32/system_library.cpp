/*
 * Loads libraries only from the system folder, through the default search setting where Windows
 * has it and otherwise by full path.
 */
#include "win32/system_library.h"

#include <cwchar>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

} // namespace

void limit_library_search() {
    // The function is looked up by name, since older Windows lacks it; kernel32 is always loaded,
    // so no load is needed.
    const auto set_directories = library_function<SetDefaultDllDirectoriesFunction>(
        GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (set_directories != nullptr) {
        set_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

HMODULE load_system_library(const wchar_t* name) {
    const HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Only a refused flag falls back; every other failure returns nullptr.
    if (library != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) {
        return library;
    }
    // Windows 7 without its update knows no such flag: the full path in the system folder.
    wchar_t path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    const std::size_t length = std::wcslen(name);
    // The name, its backslash and its terminator must fit: a folder of 19 units and a name of 10
    // need 31 of the 260.
    if (folder == 0 || folder + 1 + length >= MAX_PATH) {
        return nullptr;
    }
    path[folder] = L'\\';
    std::wmemcpy(path + folder + 1, name, length + 1);
    return LoadLibraryW(path);
}
