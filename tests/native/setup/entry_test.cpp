/*
 * Checks the setup side of the program: the joined install names, the twelve uninstall values and
 * the texts built from them, the interpreter path and the interpreter parameters. Inputs go into
 * fixed buffers (PathBuffer, ValueBuffer, InstallDateBuffer, InterpreterParameters) with set_text
 * and are read back with text_of. Several tests round-trip a built command line through
 * command_line_argument and startup_mode to show that the registered lines really select the
 * uninstall mode, with or without quiet.
 */
#include <gtest/gtest.h>

#include <string>

#include "setup/command_line.h"
#include "setup/install_names.h"
#include "setup/startup_mode.h"
#include "setup/uninstall_entry.h"

namespace {

// Each constant's text must equal the fully joined string.
TEST(InstallNames, AreJoinedFromTheirWords) {
    EXPECT_STREQ(INSTALL_FOLDER_STEPS.text, "\\Halvex\\Quandor");
    EXPECT_STREQ(INSTALL_FOLDER.text, "%ProgramFiles(x86)%\\Halvex\\Quandor");
    EXPECT_STREQ(START_MENU_FOLDER.text,
                 "%ALLUSERSPROFILE%\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex\\Quandor");
    EXPECT_STREQ(PROGRAM_FILE_STEP.text, "\\Quandor.exe");
    EXPECT_STREQ(SHORTCUT_FILE_STEP.text, "\\Quandor (Ombrisk).lnk");
    EXPECT_STREQ(UNINSTALL_KEY.text,
                 "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quandor");
    EXPECT_STREQ(SHORTCUT_DESCRIPTION.text, "Quandor (Ombrisk) Spiel/Game");
}

// type selects what is compared: text for every value, and number only for NUMBER values.
struct ExpectedValue {
    const char* name;
    ValueType type;
    std::string text;
    std::uint32_t number;
};

const std::string PROGRAM_FILE = "C:\\Program Files (x86)\\Halvex\\Quandor\\Quandor.exe";

// The order is checked by index because later tests reach the two command-line values as
// UNINSTALL_VALUES[8] and [9].
TEST(UninstallValues, AreTheTwelveInTheirOrder) {
    const ExpectedValue expected[12] = {
        {"DisplayName", ValueType::TEXT, "Quandor (Ombrisk)", 0},
        {"DisplayIcon", ValueType::TEXT, PROGRAM_FILE, 0},
        {"DisplayVersion", ValueType::TEXT, "v1.0.0.0", 0},
        {"Version", ValueType::NUMBER, "", 16'777'216},
        {"EstimatedSize", ValueType::NUMBER, "", 64},
        {"InstallDate", ValueType::TEXT, "20240229", 0},
        {"NoModify", ValueType::NUMBER, "", 1},
        {"NoRepair", ValueType::NUMBER, "", 1},
        {"UninstallString", ValueType::TEXT, PROGRAM_FILE + " /Uninstall", 0},
        {"QuietUninstallString", ValueType::TEXT, PROGRAM_FILE + " /Uninstall /Quiet", 0},
        {"Publisher", ValueType::TEXT, "Halvex", 0},
        {"URLInfoAbout", ValueType::TEXT, "https://halvex.example/quandor/", 0},
    };
    // Fixed program path and date inputs let the values that embed them be compared exactly.
    PathBuffer program_file;
    set_text(program_file, PROGRAM_FILE);
    InstallDateBuffer date;
    set_text(date, "20240229");
    for (int i = 0; i < 12; ++i) {
        const UninstallValue& value = UNINSTALL_VALUES[i];
        EXPECT_STREQ(value.name, expected[i].name) << i;
        EXPECT_EQ(value.type, expected[i].type) << value.name;
        ValueBuffer data;
        // For NUMBER values the expected text is empty, so the built text must be empty too.
        uninstall_value_text(value, program_file, date, data);
        EXPECT_EQ(text_of(data), expected[i].text) << value.name;
        if (value.type == ValueType::NUMBER) {
            EXPECT_EQ(value.number, expected[i].number) << value.name;
        }
    }
}

// set_text accepts a 520-character path; index 9, the quiet uninstall line, must hold it plus its
// suffix without truncation.
TEST(UninstallValues, HoldTheLongestProgramFileWhole) {
    PathBuffer program_file;
    ASSERT_TRUE(set_text(program_file, std::string(520, 'p')));
    const InstallDateBuffer date{};
    ValueBuffer data;
    uninstall_value_text(UNINSTALL_VALUES[9], program_file, date, data);
    EXPECT_EQ(text_of(data), std::string(520, 'p') + " /Uninstall /Quiet");
}

// The registered command lines must start the program in the uninstall mode they promise.
TEST(UninstallValues, CommandLinesSelectUninstall) {
    PathBuffer program_file;
    set_text(program_file, "C:\\Halvex\\Quandor\\Quandor.exe");
    const InstallDateBuffer date{};
    // The path here has no blanks, so the plain split is enough to find the arguments after it.
    for (const auto& [index, quiet] : {std::pair{8, false}, std::pair{9, true}}) {
        ValueBuffer line;
        uninstall_value_text(UNINSTALL_VALUES[index], program_file, date, line);
        PathBuffer argument1;
        PathBuffer argument2;
        // The status is ignored; for index 8 argument 2 is missing and comes back as empty text.
        command_line_argument(text_of(line), 1, argument1);
        command_line_argument(text_of(line), 2, argument2);
        // startup_mode decides from the program path and the first two arguments only.
        const StartupDecision d =
            startup_mode(text_of(program_file), text_of(argument1), text_of(argument2));
        EXPECT_EQ(d.mode, StartupMode::UNINSTALL) << UNINSTALL_VALUES[index].name;
        EXPECT_EQ(d.quiet, quiet) << UNINSTALL_VALUES[index].name;
    }
}

// The list of installed programs hands these values on unquoted as the command line; the
// program, knowing its own path, still finds the arguments after it, blanks in the path or not.
TEST(UninstallValues, CommandLinesWithBlanksInThePathSelectUninstall) {
    PathBuffer program_file;
    set_text(program_file, PROGRAM_FILE);
    const InstallDateBuffer date{};
    const struct {
        int index;
        const char* argument2;
        bool quiet;
    } cases[] = {{8, "", false}, {9, "/Quiet", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(UNINSTALL_VALUES[c.index].name);
        ValueBuffer line;
        uninstall_value_text(UNINSTALL_VALUES[c.index], program_file, date, line);
        // This precondition keeps the test honest: the path must be unquoted and followed by a
        // blank, or the argument 0 overload would not be exercised.
        ASSERT_EQ(text_of(line).substr(0, PROGRAM_FILE.size() + 1), PROGRAM_FILE + " ");
        PathBuffer argument1;
        PathBuffer argument2;
        PathBuffer argument3;
        // Passing the program path as argument 0 makes the whole blank-containing path the first
        // part. The plain split would instead return a fragment of the path as argument 1.
        EXPECT_EQ(command_line_argument(text_of(line), text_of(program_file), 1, argument1),
                  ArgumentStatus::FOUND);
        // For index 8 this argument is missing and left empty, matching the expected "".
        command_line_argument(text_of(line), text_of(program_file), 2, argument2);
        EXPECT_EQ(command_line_argument(text_of(line), text_of(program_file), 3, argument3),
                  ArgumentStatus::MISSING);
        EXPECT_EQ(text_of(argument1), "/Uninstall");
        // Together with the MISSING check on argument 3, this pins the arguments to exactly one or
        // two.
        EXPECT_EQ(text_of(argument2), c.argument2);
        const StartupDecision d =
            startup_mode(text_of(program_file), text_of(argument1), text_of(argument2));
        EXPECT_EQ(d.mode, StartupMode::UNINSTALL);
        EXPECT_EQ(d.quiet, c.quiet);
    }
}

// An uninstallation refused a removal starts its elevated copy with these parameters behind the
// quoted program path; the question has been answered, so the copy must uninstall quietly.
TEST(ElevatedUninstall, ParametersSelectTheQuietUninstall) {
    EXPECT_STREQ(ELEVATED_UNINSTALL_PARAMETERS.text, "/Uninstall /Quiet");
    // The path is quoted, so the plain split without argument 0 is enough here.
    const std::string line = "\"" + PROGRAM_FILE + "\" " + ELEVATED_UNINSTALL_PARAMETERS.text;
    PathBuffer argument1;
    PathBuffer argument2;
    command_line_argument(line, 1, argument1);
    command_line_argument(line, 2, argument2);
    const StartupDecision d = startup_mode(PROGRAM_FILE, text_of(argument1), text_of(argument2));
    EXPECT_EQ(d.mode, StartupMode::UNINSTALL);
    EXPECT_TRUE(d.quiet);
}

// The limit is 520 characters. A 512-character folder plus the 8 characters of "\cmd.exe" fits
// exactly, and 513 does not. A failure, including an empty folder, must leave the output empty.
TEST(Interpreter, IsStartedByItsFullPathInTheSystemFolder) {
    const struct {
        const char* name;
        std::string system_folder;
        bool fits;
        std::string file;
    } cases[] = {
        {"ordinary", "C:\\Windows\\system32", true, "C:\\Windows\\system32\\cmd.exe"},
        {"longest_that_fits", std::string(512, 's'), true, std::string(512, 's') + "\\cmd.exe"},
        {"too_long", std::string(513, 's'), false, ""},
        {"no_system_folder", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathBuffer system_folder;
        ASSERT_TRUE(set_text(system_folder, c.system_folder));
        PathBuffer file;
        set_text(file, "stale");
        EXPECT_EQ(interpreter_file(system_folder, file), c.fits);
        EXPECT_EQ(text_of(file), c.file);
    }
}

// result counts the text plus its terminator. For 8 characters only 9 is taken. A result of 0, 8
// or a negative number, or one larger than the buffer, is refused and must clear the buffer.
TEST(InstallDate, IsTakenOnlyAsTheTerminatedTextReported) {
    struct Case {
        const char* what;
        std::string written;
        std::int32_t result;
        bool taken;
    };
    const Case cases[] = {
        {"ordinary", "20240229", 9, true},
        {"failure", "20240229", 0, false},
        {"length without terminator", "20240229", 8, false},
        {"negative", "20240229", -1, false},
        {"beyond the buffer", std::string(255, '2'), 10'000, false},
    };
    for (const Case& c : cases) {
        InstallDateBuffer date;
        set_text(date, c.written);
        EXPECT_EQ(take_install_date(date, c.result), c.taken) << c.what;
        EXPECT_EQ(text_of(date), c.taken ? c.written : "") << c.what;
    }
}

// The built command removes the start menu folder once. It then tries up to 10 times to remove the
// install folder, leaving the loop once the folder is gone and pausing through the system folder's
// ping between tries.
TEST(UninstallParameters, RemoveTheStartMenuFolderThenTryTheInstallFolderUntilItHasGone) {
    PathBuffer start_menu;
    set_text(start_menu,
             "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex\\Quandor");
    PathBuffer install;
    set_text(install, "C:\\Program Files (x86)\\Halvex\\Quandor");
    PathBuffer system;
    set_text(system, "C:\\Windows\\system32");
    InterpreterParameters parameters;
    // Each folder appears inside quotes in the result, so blanks in the paths stay single
    // arguments to the interpreter.
    uninstall_parameters(start_menu, install, system, parameters);
    EXPECT_EQ(text_of(parameters),
              "/c RD /S /Q \"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex"
              "\\Quandor\" & FOR /L %i IN (1,1,10) DO (RD /S /Q \"C:\\Program Files (x86)\\Halvex"
              "\\Quandor\" & (IF NOT EXIST \"C:\\Program Files (x86)\\Halvex\\Quandor\" EXIT) & "
              "\"C:\\Windows\\system32\\ping.exe\" -n 2 127.0.0.1 >NUL)");
}

// Three 520-character paths, the install path appearing twice, must all fit in
// InterpreterParameters without truncation.
TEST(UninstallParameters, HoldFullPathBuffersWhole) {
    PathBuffer start_menu;
    set_text(start_menu, std::string(520, 's'));
    PathBuffer install;
    set_text(install, std::string(520, 'i'));
    PathBuffer system;
    set_text(system, std::string(520, 'w'));
    InterpreterParameters parameters;
    uninstall_parameters(start_menu, install, system, parameters);
    const std::string i(520, 'i');
    EXPECT_EQ(text_of(parameters), "/c RD /S /Q \"" + std::string(520, 's') +
                                       "\" & FOR /L %i IN (1,1,10) DO (RD /S /Q \"" + i +
                                       "\" & (IF NOT EXIST \"" + i + "\" EXIT) & \"" +
                                       std::string(520, 'w') + "\\ping.exe\" -n 2 127.0.0.1 >NUL)");
}

} // namespace
