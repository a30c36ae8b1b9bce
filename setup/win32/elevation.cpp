/*
 * Decides whether one elevated restart may still be asked for, performs it through the shell, and
 * switches off file and registry virtualization for the process. The token and an environment
 * marker together limit the chain: the marker is set before each request, so a copy that inherits
 * it, having gained no rights, asks no further.
 */
#include "setup/win32/elevation.h"

#include <windows.h>

#include <shellapi.h>

#include "setup/win32/arguments.h"
#include "setup/win32/path_host.h"

namespace {

constexpr char ELEVATION_VERB[] = "runas";
constexpr wchar_t ELEVATION_VERB_WIDE[] = L"runas"; // the same, for ShellExecuteW
// Set before the elevated start and inherited only when that start gave no higher rights (an
// elevated process gets an environment of its own), where the token alone cannot end the chain.
constexpr char ELEVATION_MARKER[] = "QUANDOR_ELEVATION_REQUESTED";

bool process_is_elevated() {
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

bool elevation_requested_before() {
    char value[2];
    // A value of any length counts, since a buffer too small still gives a nonzero result, and any
    // error other than not-found is taken as set.
    return GetEnvironmentVariableA(ELEVATION_MARKER, value, sizeof value) != 0 ||
           GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

} // namespace

bool may_request_elevation() {
    return !process_is_elevated() && !elevation_requested_before();
}

bool request_elevated_start(const PathBuffer& program, const char* parameters) {
    if (!may_request_elevation()) {
        return false;
    }
    SetEnvironmentVariableA(ELEVATION_MARKER, "1");
    WidePath wide_program{};
    WidePath wide_parameters{};
    if (program_path_beyond_code_page(program, wide_program) &&
        wide_path(parameters, wide_parameters)) {
        ShellExecuteW(nullptr, ELEVATION_VERB_WIDE, wide_program.text, wide_parameters.text,
                      nullptr, SW_SHOWNORMAL);
    } else {
        ShellExecuteA(nullptr, ELEVATION_VERB, program.text, parameters, nullptr, SW_SHOWNORMAL);
    }
    // True once asked, whatever ShellExecute returned.
    return true;
}

void switch_off_virtualization() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_DEFAULT, &token) == 0) {
        return;
    }
    DWORD enabled = 0;
    // Zero disables it; a refused call leaves the token as it was.
    SetTokenInformation(token, TokenVirtualizationEnabled, &enabled, sizeof enabled);
    CloseHandle(token);
}
