/*
 * Connects the path composition to Windows: environment expansion and folder creation through the
 * ANSI calls, and conversion of a path to UTF-16 for the wide calls.
 */
#include "setup/win32/path_host.h"

#include <windows.h>

std::uint32_t WindowsPathHost::expand(const char* text, char* buffer, std::uint32_t size) {
    return ExpandEnvironmentStringsA(text, buffer, size);
}

void WindowsPathHost::create_folder(const char* path) {
    CreateDirectoryA(path, nullptr);
}

bool wide_path(const char* path, WidePath& out) {
    out = {};
    if (path == nullptr || path[0] == '\0') {
        return true;
    }
    // Length -1 converts the terminator too; the call gives 0 when the text needs more units than
    // the buffer holds or cannot be converted.
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, out.text, PATH_BUFFER_SIZE) == 0) {
        out = {};
        return false;
    }
    return true;
}

bool expand_environment(PathBuffer& path) {
    WindowsPathHost host;
    return expand_environment(path, host);
}
