// The elevation bound: which process may ask for an elevated copy of itself.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/win32/elevation.h"
#include "tests/common/import_hook.h"

namespace {

// Lets the fake pass every other information class on to the real GetTokenInformation; it is
// pointed at the test's hook before the first case runs.
ImportHook<decltype(&GetTokenInformation)>* token_hook = nullptr;
// Per-case answers the fake gives: the TokenIsElevated value, and whether the query fails instead
// of answering.
DWORD reported_elevation = 0;
bool token_query_fails = false;

// Stands in for GetTokenInformation; only TokenElevation queries are made up, and any other class
// reaches the real function.
BOOL WINAPI fake_token_information(HANDLE token, TOKEN_INFORMATION_CLASS what, LPVOID out,
                                   DWORD size, PDWORD needed) {
    if (what != TokenElevation) {
        return token_hook->original()(token, what, out, size, needed);
    }
    // A failing query sets a last error as a real failure would, for code that reads it.
    if (token_query_fails) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    static_cast<TOKEN_ELEVATION*>(out)->TokenIsElevated = reported_elevation;
    *needed = sizeof(TOKEN_ELEVATION);
    return TRUE;
}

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
        // A null value removes the variable, so cases not started for elevation see no marker at
        // all rather than an empty one.
        SetEnvironmentVariableA("QUANDOR_ELEVATION_REQUESTED",
                                c.started_for_elevation ? "1" : nullptr);
        EXPECT_EQ(may_request_elevation(), c.asks);
    }
    // Removed after the loop so later tests start without the marker.
    SetEnvironmentVariableA("QUANDOR_ELEVATION_REQUESTED", nullptr);
}

TEST(Elevation, FollowsTheRealTokenOfThisProcess) {
    // Wine 8 makes every process elevated, Wine 10 a limited one like Windows; either way the
    // answer is the token's.
    HANDLE token = nullptr;
    ASSERT_NE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token), 0);
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    ASSERT_NE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size), 0);
    CloseHandle(token);
    // Expects a request to be allowed exactly when the real token is not elevated.
    EXPECT_EQ(may_request_elevation(), elevation.TokenIsElevated == 0);
}

} // namespace
