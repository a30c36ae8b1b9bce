/*
 * Tests the install path helpers against fake PathHost objects. RecordingHost expands %NAME% from
 * a table and logs every expansion and folder creation, so a test can check both the composed text
 * and the exact order of platform steps. ScriptedHost returns a fixed text and result, to probe
 * how expand_environment judges the platform's answer. The cases cover the normal Windows layout,
 * the fallback to ProgramFiles, and the 520-character path limit at each stage of composition.
 * They also cover the download mark stream name, the checks on system-reported paths, and the
 * bounded set_text and append_text helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "setup/install_names.h"
#include "setup/install_paths.h"

namespace {

// Expands %NAME% from its table the way ExpandEnvironmentStringsA does (unknown names stay as
// written) and records every platform step.
class RecordingHost : public PathHost {
  public:
    // Maps a variable name, without percent signs, to its value; a name missing here is left in
    // the text as %NAME%.
    std::map<std::string, std::string> variables;
    // One entry per call, in call order, as "expand <text>" or "create <path>"; tests compare the
    // whole sequence, so the order of expansion and creation is part of what they check.
    std::vector<std::string> steps;

    // Returns the size needed including the terminator and writes only when that fits; for example
    // "%A%x" with A = "bc" yields "bcx" and returns 4.
    std::uint32_t expand(const char* text, char* buffer, std::uint32_t size) override {
        // Every expansion is expected to offer the full expansion buffer, never a smaller one.
        EXPECT_EQ(size, EXPANSION_BUFFER_SIZE);
        steps.push_back(std::string("expand ") + text);
        std::string out;
        for (const char* p = text; *p != '\0'; ++p) {
            // A percent sign starts a name only if a closing one follows; otherwise end stays null
            // and the sign is copied as it is.
            const char* end = *p == '%' ? std::strchr(p + 1, '%') : nullptr;
            const auto found = end ? variables.find(std::string(p + 1, end)) : variables.end();
            if (found != variables.end()) {
                out += found->second;
                // Jumps to the closing percent sign so the loop's increment resumes after it; an
                // unknown name copies just the opening sign and rescans from the next character.
                p = end;
            } else {
                out += *p;
            }
        }
        const auto needed = static_cast<std::uint32_t>(out.size() + 1);
        // When the text does not fit, nothing is written and the caller sees a result above size,
        // which is how a too-long expansion shows itself.
        if (needed <= size) {
            std::memcpy(buffer, out.c_str(), needed);
        }
        return needed;
    }
    void create_folder(const char* path) override {
        steps.push_back(std::string("create ") + path);
    }
};

// Defines ProgramFiles(x86) and ALLUSERSPROFILE only, so a fallback to ProgramFiles would find
// nothing and would show up as an extra step.
RecordingHost windows_host() {
    RecordingHost host;
    host.variables["ProgramFiles(x86)"] = "C:\\Program Files (x86)";
    host.variables["ALLUSERSPROFILE"] = "C:\\ProgramData";
    return host;
}

// Expected expansions under windows_host: the maker folder below ProgramFiles(x86), and the
// all-users Start Menu Programs folder.
const std::string PROGRAMS = "C:\\Program Files (x86)\\Halvex";
const std::string START_MENU = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// The program file's base is expanded with the maker folder already in it, then the maker and
// product folders are created parent first; the executable itself is never created.
TEST(InstallPaths, ProgramFileIsComposedWithItsFoldersCreatedOnTheWay) {
    RecordingHost host = windows_host();
    PathBuffer path;
    ASSERT_TRUE(compose_program_file(path, host));
    EXPECT_EQ(text_of(path), PROGRAMS + "\\Quandor\\Quandor.exe");
    EXPECT_EQ(host.steps, (std::vector<std::string>{
                              "expand %ProgramFiles(x86)%\\Halvex",
                              "create " + PROGRAMS,
                              "create " + PROGRAMS + "\\Quandor",
                          }));
}

// Unlike the program file, only the Programs folder is expanded; the two folders below it are
// created, and Programs itself is not.
TEST(InstallPaths, ShortcutFileIsComposedWithItsFoldersCreatedOnTheWay) {
    RecordingHost host = windows_host();
    PathBuffer path;
    ASSERT_TRUE(compose_shortcut_file(path, host));
    EXPECT_EQ(text_of(path), START_MENU + "\\Halvex\\Quandor\\Quandor (Ombrisk).lnk");
    EXPECT_EQ(host.steps, (std::vector<std::string>{
                              "expand %ALLUSERSPROFILE%\\Microsoft\\Windows\\Start Menu\\Programs",
                              "create " + START_MENU + "\\Halvex",
                              "create " + START_MENU + "\\Halvex\\Quandor",
                          }));
}

// The uninstall helpers expand each folder in a single call and create nothing, so the log holds
// exactly two expansions.
TEST(InstallPaths, UninstallExpandsEachFolderWhole) {
    RecordingHost host = windows_host();
    PathBuffer start_menu;
    PathBuffer install;
    compose_start_menu_folder(start_menu, host);
    compose_install_folder(install, host);
    EXPECT_EQ(text_of(start_menu), START_MENU + "\\Halvex\\Quandor");
    EXPECT_EQ(text_of(install), PROGRAMS + "\\Quandor");
    EXPECT_EQ(host.steps,
              (std::vector<std::string>{
                  "expand %ALLUSERSPROFILE%\\Microsoft\\Windows\\Start Menu\\Programs\\Halvex"
                  "\\Quandor",
                  "expand %ProgramFiles(x86)%\\Halvex\\Quandor",
              }));

    PathBuffer shortcut;
    // shortcut_file_in works on the composed folder text alone, without the host.
    ASSERT_TRUE(shortcut_file_in(start_menu, shortcut));
    EXPECT_EQ(text_of(shortcut), START_MENU + "\\Halvex\\Quandor\\Quandor (Ombrisk).lnk");
}

// 32-bit Windows has no ProgramFiles(x86) and keeps every program in ProgramFiles; a defined
// variable is used as it is, and a refused expansion is not taken for a missing variable.
TEST(InstallPaths, TheProgramsFolderFallsBackToProgramFilesOnlyWhereX86IsUndefined) {
    const std::string x86 = "C:\\Program Files (x86)";
    const std::string plain = "C:\\Program Files";
    const struct {
        const char* name;
        std::map<std::string, std::string> variables;
        std::string install_folder;
        std::vector<std::string> expansions; // of compose_install_folder
    } cases[] = {
        {"both_defined",
         {{"ProgramFiles(x86)", x86}, {"ProgramFiles", plain}},
         x86 + "\\Halvex\\Quandor",
         {"expand %ProgramFiles(x86)%\\Halvex\\Quandor"}},
        {"32_bit_windows",
         {{"ProgramFiles", plain}},
         plain + "\\Halvex\\Quandor",
         {"expand %ProgramFiles(x86)%\\Halvex\\Quandor", "expand %ProgramFiles%\\Halvex\\Quandor"}},
        {"neither_stays_unexpanded",
         {},
         "%ProgramFiles%\\Halvex\\Quandor",
         {"expand %ProgramFiles(x86)%\\Halvex\\Quandor", "expand %ProgramFiles%\\Halvex\\Quandor"}},
        {"x86_too_long_is_not_missing",
         {{"ProgramFiles(x86)", std::string(600, 'p')}, {"ProgramFiles", plain}},
         "%ProgramFiles(x86)%\\Halvex\\Quandor",
         {"expand %ProgramFiles(x86)%\\Halvex\\Quandor"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cutting at the last backslash leaves the maker folder, which compose_program_file
        // creates before the install folder.
        const std::string maker = c.install_folder.substr(0, c.install_folder.rfind('\\'));

        RecordingHost install;
        install.variables = c.variables;
        PathBuffer program_file;
        // compose_program_file succeeds in every case, even when the folder text stays unexpanded.
        ASSERT_TRUE(compose_program_file(program_file, install));
        EXPECT_EQ(text_of(program_file), c.install_folder + "\\Quandor.exe");
        // Program-file composition expands the maker folder rather than the install folder, so
        // only the number of its expansions is compared with c.expansions, plus its two folder
        // creations.
        EXPECT_EQ(install.steps.size(), c.expansions.size() + 2);
        EXPECT_EQ(install.steps.back(), "create " + c.install_folder);
        EXPECT_EQ(install.steps[install.steps.size() - 2], "create " + maker);

        // Uninstall must show the same fallback. In 32_bit_windows the ProgramFiles(x86) expansion
        // comes back still holding its own %...% name, which leads to a second try with
        // ProgramFiles. In x86_too_long_is_not_missing the 600-character value overflows the
        // expansion buffer and is refused, no second try follows, and the unexpanded text stays.
        RecordingHost uninstall;
        uninstall.variables = c.variables;
        PathBuffer install_folder;
        compose_install_folder(install_folder, uninstall);
        EXPECT_EQ(text_of(install_folder), c.install_folder);
        EXPECT_EQ(uninstall.steps, c.expansions);
    }
}

// A 520-character path, the most a PathBuffer holds, still gets the whole stream suffix, so
// MarkStreamBuffer has room for both.
TEST(DownloadMark, IsTheStreamOfTheProgramFileEvenForTheLongestPath) {
    PathBuffer file;
    set_text(file, "C:\\Program Files (x86)\\Halvex\\Quandor\\Quandor.exe");
    MarkStreamBuffer mark;
    // The mark is the file path followed by a colon and the Zone.Identifier alternate data stream
    // name.
    download_mark_of(file, mark);
    EXPECT_EQ(text_of(mark),
              "C:\\Program Files (x86)\\Halvex\\Quandor\\Quandor.exe:Zone.Identifier");
    set_text(file, std::string(520, 'f'));
    download_mark_of(file, mark);
    EXPECT_EQ(text_of(mark), std::string(520, 'f') + ":Zone.Identifier");
}

// The host writes `written` and returns `result`, whatever the buffer.
class ScriptedHost : public PathHost {
  public:
    std::string written;
    std::uint32_t result = 0;

    // Copies at most size bytes of written and returns result regardless, so a case can pair any
    // text with any claimed size, including a result that contradicts what was written.
    std::uint32_t expand(const char*, char* buffer, std::uint32_t size) override {
        std::memcpy(buffer, written.data(), std::min<std::size_t>(written.size(), size));
        return result;
    }
    void create_folder(const char*) override {}
};

struct ExpansionCase {
    const char* what;
    std::string written;
    std::uint32_t result;
    // Whether expand_environment must accept the answer and replace the path with written up to
    // its first terminator.
    bool replaced;
};

TEST(ExpandEnvironment, ReplacesThePathOnlyWithATerminatedTextThatFits) {
    const std::string longest(511, 'e');
    // Accepted answers have a nonzero result that counts the terminator and fits, with a
    // terminator really written: "C:\x" is 4 characters and reports 5, and 511 'e's report 512.
    // Refused are 0 for failure, 513 and 10,001 for too long, and 512 'e's with no terminator,
    // whether they claim 512 or 5.
    const ExpansionCase cases[] = {
        {"ordinary", std::string("C:\\x\0", 5), 5, true},
        {"511 characters", longest + '\0', 512, true},
        {"failure", std::string("C:\\x\0", 5), 0, false},
        {"needs 513", longest + 'e', 513, false},
        {"needs 10,001", std::string(512, 'e'), 10'001, false},
        {"claims to fit, unterminated", std::string(512, 'e'), 512, false},
        {"claims 5, unterminated", std::string(512, 'e'), 5, false},
    };
    for (const ExpansionCase& c : cases) {
        ScriptedHost host;
        host.written = c.written;
        host.result = c.result;
        PathBuffer path;
        // A recognizable prior text, so a refused answer can be seen to leave the path untouched.
        set_text(path, "%X%\\before");
        EXPECT_EQ(expand_environment(path, host), c.replaced) << c.what;
        const std::string expected =
            c.replaced ? std::string(c.written.c_str()) : std::string("%X%\\before");
        EXPECT_EQ(text_of(path), expected) << c.what;
    }
}

// A real expansion through RecordingHost needs about 10,001 bytes, more than the buffer, so
// expand_environment reports false and the unexpanded INSTALL_FOLDER text stays.
TEST(ExpandEnvironment, TenThousandCharacterExpansionLeavesThePath) {
    RecordingHost host;
    host.variables["ProgramFiles(x86)"] = std::string(10'000, 'p');
    PathBuffer path;
    set_text(path, INSTALL_FOLDER.text);
    EXPECT_FALSE(expand_environment(path, host));
    EXPECT_EQ(text_of(path), "%ProgramFiles(x86)%\\Halvex\\Quandor");
}

// A variable that makes the expanded folder `length` characters long.
RecordingHost host_with_programs_length(std::size_t length) {
    RecordingHost host;
    // sizeof counts the terminator, so the subtraction removes the 7 characters of the maker
    // suffix; a length of 511 gives 504 'p's and an expanded maker folder of exactly 511
    // characters.
    host.variables["ProgramFiles(x86)"] = std::string(length - (sizeof "\\Halvex" - 1), 'p');
    return host;
}

TEST(InstallPaths, ProgramFileThatDoesNotFitIsRefusedAtItsLastPart) {
    // 20 characters: the product folder and the executable name, each with its backslash.
    const std::size_t tail = sizeof "\\Quandor\\Quandor.exe" - 1;
    {
        // A maker folder of 500 plus 20 gives exactly 520, the largest path accepted.
        RecordingHost host = host_with_programs_length(520 - tail);
        PathBuffer path;
        ASSERT_TRUE(compose_program_file(path, host));
        EXPECT_EQ(text_of(path).size(), 520u);
    }
    {
        // A maker folder of 501 would give 521; the product folder (501 + 8 = 509 characters) is
        // still composed and created, and only the last append fails.
        RecordingHost host = host_with_programs_length(520 - tail + 1);
        PathBuffer path;
        EXPECT_FALSE(compose_program_file(path, host));
        // The path stays the install folder; both folders were created.
        EXPECT_EQ(text_of(path).size(), 520 - tail + 1 + sizeof "\\Quandor" - 1);
        EXPECT_TRUE(text_of(path).ends_with("\\Halvex\\Quandor"));
        // One expansion and two creations: nothing before the refused append is skipped.
        EXPECT_EQ(host.steps.size(), 3u);
    }
    {
        // The longest expansion there is still leaves room for the install folder.
        RecordingHost host = host_with_programs_length(511);
        PathBuffer path;
        EXPECT_FALSE(compose_program_file(path, host));
        // 511 + 8 = 519 characters, so the refusal still comes only at the file name.
        EXPECT_EQ(text_of(path).size(), 511u + sizeof "\\Quandor" - 1);
        EXPECT_EQ(host.steps.size(), 3u);
    }
}

TEST(InstallPaths, ShortcutFileThatDoesNotFitIsRefused) {
    RecordingHost host;
    // 38 characters, so a profile of 473 'a's makes the expanded Programs folder 511 characters.
    const std::size_t programs_tail = sizeof "\\Microsoft\\Windows\\Start Menu\\Programs" - 1;
    host.variables["ALLUSERSPROFILE"] = std::string(511 - programs_tail, 'a');
    PathBuffer path;
    EXPECT_FALSE(compose_shortcut_file(path, host));
    // 511 + 7 = 518 fits, so the maker folder is created; adding the 8-character product folder
    // would reach 526, which is refused before it is created.
    EXPECT_EQ(text_of(path).size(), 511u + sizeof "\\Halvex" - 1);
    EXPECT_EQ(host.steps.size(), 2u); // the maker folder only

    PathBuffer folder;
    // The shortcut file name is 22 characters, so a folder of 499 would make 521, one over the
    // limit.
    set_text(folder, std::string(520 - (sizeof "\\Quandor (Ombrisk).lnk" - 1) + 1, 'f'));
    PathBuffer shortcut;
    set_text(shortcut, "stale");
    EXPECT_FALSE(shortcut_file_in(folder, shortcut));
    // On refusal the output is emptied rather than left holding its stale text.
    EXPECT_EQ(text_of(shortcut), "");
}

struct SystemPathCase {
    const char* what;
    std::string written;
    // The value the platform call is taken to have returned: the length of the text without
    // terminator, 0 on failure, or a size that signals a cut or too-small buffer.
    std::uint32_t result;
    // Whether the text is kept; when false, take_system_path must leave the path empty.
    bool taken;
};

// From GetModuleFileNameA and GetSystemDirectoryA alike.
TEST(SystemPath, IsTakenOnlyWhenTheSystemReportsItWhole) {
    const std::string longest(520, 'm');
    // Only a result from 1 to 520 that equals the written length is taken: the ordinary path is 29
    // characters and reported as 29. A result of 521 means the text filled the buffer and was cut,
    // 10,000 is beyond it, and 3 does not match the 4-character "C:\x".
    const SystemPathCase cases[] = {
        {"ordinary", "C:\\Downloads\\QuandorSetup.exe", 29, true},
        {"520 characters", longest, 520, true},
        {"failure", "C:\\x", 0, false},
        {"cut to the buffer", longest, 521, false},
        {"result beyond the buffer", longest, 10'000, false},
        {"result does not match", "C:\\x", 3, false},
    };
    for (const SystemPathCase& c : cases) {
        PathBuffer path;
        set_text(path, c.written);
        EXPECT_EQ(take_system_path(path, c.result), c.taken) << c.what;
        EXPECT_EQ(text_of(path), c.taken ? c.written : "") << c.what;
    }
    PathBuffer unterminated;
    std::memset(unterminated.text, 'm', PATH_BUFFER_SIZE);
    // 521 'm's with a result of 521 are refused as a cut path, and the buffer is emptied.
    EXPECT_FALSE(take_system_path(unterminated, PATH_BUFFER_SIZE));
    EXPECT_EQ(text_of(unterminated), "");
    // A full buffer without a terminator never passes for a 520-character path.
    std::memset(unterminated.text, 'm', PATH_BUFFER_SIZE);
    // With a result of 520, index 520 must hold the terminator; here it holds 'm', so the claim is
    // refused.
    EXPECT_FALSE(take_system_path(unterminated, PATH_BUFFER_SIZE - 1));
    EXPECT_EQ(text_of(unterminated), "");
    EXPECT_EQ(unterminated.text[0], '\0');
}

TEST(TextBuffer, RefusesWhatDoesNotFitAndKeepsTheText) {
    PathBuffer path;
    // 515 + 5 = 520 characters, the most a PathBuffer holds.
    EXPECT_TRUE(set_text(path, std::string(515, 'a')));
    EXPECT_TRUE(append_text(path, "12345"));
    // A 521st character is refused and the text stays as it was.
    EXPECT_FALSE(append_text(path, "6"));
    EXPECT_EQ(text_of(path), std::string(515, 'a') + "12345");
    // Oversized set and append are refused whole, never cut to fit.
    EXPECT_FALSE(set_text(path, std::string(10'000, 'b')));
    EXPECT_FALSE(append_text(path, std::string(10'000, 'b')));
    EXPECT_EQ(text_of(path), std::string(515, 'a') + "12345");
    // A buffer a platform call left unterminated reads as cut before its last byte.
    std::memset(path.text, 'c', PATH_BUFFER_SIZE);
    // With no terminator found earlier, text_of stops at index 520.
    EXPECT_EQ(text_of(path), std::string(520, 'c'));
    // The text already has 520 characters, so nothing more fits.
    EXPECT_FALSE(append_text(path, "d"));
}

} // namespace
