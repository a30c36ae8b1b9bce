// The platform's side of the path composition: the environment expansion through its 512-byte
// buffer.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "setup/win32/path_host.h"

namespace {

TEST(ExpandEnvironment, ReplacesThePathOnlyWhenTheExpansionFits) {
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
        SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", c.value.empty() ? nullptr : c.value.c_str());
        PathBuffer path{};
        ASSERT_TRUE(set_text(path, c.path));
        EXPECT_EQ(expand_environment(path), c.expanded);
        EXPECT_EQ(std::string(text_of(path)), c.result);
    }
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", nullptr);
}

TEST(ExpandEnvironment, TakesA511CharacterExpansionOnlyWhenTheSystemSaysItFits) {
    // The ANSI call wants a byte more than the text and its terminator on Windows and Wine 10,
    // not on Wine 8; the path follows what the call reports.
    const std::string folder(504, 'a');
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", folder.c_str());
    char probe[512];
    const DWORD reported = ExpandEnvironmentStringsA("%QUANDOR_TEST_FOLDER%\\Halvex", probe, 512);
    const bool fits = reported != 0 && reported <= 512;
    PathBuffer path{};
    ASSERT_TRUE(set_text(path, "%QUANDOR_TEST_FOLDER%\\Halvex"));
    EXPECT_EQ(expand_environment(path), fits);
    EXPECT_EQ(std::string(text_of(path)),
              fits ? folder + "\\Halvex" : std::string("%QUANDOR_TEST_FOLDER%\\Halvex"));
    SetEnvironmentVariableA("QUANDOR_TEST_FOLDER", nullptr);
}

} // namespace
