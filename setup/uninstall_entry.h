// The entry in the list of installed programs, and the command that removes the two folders.
#pragma once

#include <cstddef>
#include <cstdint>

#include "setup/install_names.h"
#include "setup/text_buffer.h"

enum class ValueType { TEXT, NUMBER }; // REG_SZ, REG_DWORD

// Where the data of a TEXT value comes from.
enum class ValueSource {
    FIXED,                 // text itself
    PROGRAM_FILE_FOLLOWED, // the program file's path, unquoted, followed directly by text
    INSTALL_DATE,          // install_date_text
};

struct UninstallValue {
    const char* name;
    ValueType type;
    ValueSource source;   // TEXT only
    const char* text;     // TEXT only
    std::uint32_t number; // NUMBER only
};

inline constexpr char ABOUT_ADDRESS[] = QUANDOR_ABOUT_ADDRESS;
inline constexpr char UNINSTALL_SWITCH[] = "/Uninstall";
inline constexpr char QUIET_SWITCH[] = "/Quiet";
inline constexpr auto UNINSTALL_ARGUMENT = join(" ", UNINSTALL_SWITCH);
inline constexpr auto QUIET_UNINSTALL_ARGUMENTS = join(" ", UNINSTALL_SWITCH, " ", QUIET_SWITCH);

// In the order installation writes them, each under the uninstall key.
inline constexpr UninstallValue UNINSTALL_VALUES[12] = {
    {"DisplayName", ValueType::TEXT, ValueSource::FIXED, PRODUCT_NAME, 0},
    {"DisplayIcon", ValueType::TEXT, ValueSource::PROGRAM_FILE_FOLLOWED, "", 0},
    {"DisplayVersion", ValueType::TEXT, ValueSource::FIXED, PRODUCT_VERSION, 0},
    {"Version", ValueType::NUMBER, ValueSource::FIXED, "", 0x01000000}, // 1 in the highest byte
    {"EstimatedSize", ValueType::NUMBER, ValueSource::FIXED, "", 64},   // fixed, not measured
    {"InstallDate", ValueType::TEXT, ValueSource::INSTALL_DATE, "", 0},
    {"NoModify", ValueType::NUMBER, ValueSource::FIXED, "", 1},
    {"NoRepair", ValueType::NUMBER, ValueSource::FIXED, "", 1},
    {"UninstallString", ValueType::TEXT, ValueSource::PROGRAM_FILE_FOLLOWED,
     UNINSTALL_ARGUMENT.text, 0},
    {"QuietUninstallString", ValueType::TEXT, ValueSource::PROGRAM_FILE_FOLLOWED,
     QUIET_UNINSTALL_ARGUMENTS.text, 0},
    {"Publisher", ValueType::TEXT, ValueSource::FIXED, MAKER_NAME, 0},
    {"URLInfoAbout", ValueType::TEXT, ValueSource::FIXED, ABOUT_ADDRESS, 0},
};

// GetDateFormatA with this picture, for LOCALE_SYSTEM_DEFAULT, into a 256-byte buffer.
inline constexpr char INSTALL_DATE_PICTURE[] = "yyyyMMdd";
inline constexpr std::size_t INSTALL_DATE_BUFFER_SIZE = 256;
using InstallDateBuffer = TextBuffer<INSTALL_DATE_BUFFER_SIZE>;

// Takes what GetDateFormatA returned: the bytes written, terminator included, or 0. Anything
// that is not a terminated text of that length empties the date and gives false.
bool take_install_date(InstallDateBuffer& date, std::int32_t result);

// Large enough for the longest value: a full path buffer followed by the longest suffix.
inline constexpr std::size_t VALUE_BUFFER_SIZE =
    PathBuffer::capacity + sizeof QUIET_UNINSTALL_ARGUMENTS.text;
using ValueBuffer = TextBuffer<VALUE_BUFFER_SIZE>;

// The data of a TEXT value; the buffer holds every value whole, so nothing is ever cut. A
// NUMBER value gives the empty text.
void uninstall_value_text(const UninstallValue& value, const PathBuffer& program_file,
                          const InstallDateBuffer& install_date, ValueBuffer& out);

// The interpreter that removes the two folders after the program has ended, hidden. It is started
// by its full path in the system folder, and in that folder: by its bare name the shell would take
// a cmd.exe lying in the program's own folder or the current one first, and a folder that is the
// interpreter's current one could not be removed.
inline constexpr char INTERPRETER_STEP[] = "\\cmd.exe";
inline constexpr char INTERPRETER_VERB[] = "open";
// "/c", the Start-menu folder's removal, then the install folder's, each folder in double quotes.
// The program file may stay in use for a moment after the program has ended (Windows still
// holding the image of the ending process, a virus scanner reading the new file), so the install
// folder's removal is tried up to ten times, a second apart, and the interpreter ends as soon as
// the folder has gone: about ten seconds at most, and nothing installed again afterwards is
// touched. The pause is ping from the system folder, which waits a second between its two
// echoes; the interpreter has no pause of its own. "&" runs each command whatever the outcome of
// the one before.
inline constexpr char INTERPRETER_SWITCH[] = "/c ";
inline constexpr char REMOVE_FOLDER_COMMAND[] = "RD /S /Q \"";
inline constexpr char REMOVAL_TRIES[] = "\" & FOR /L %i IN (1,1,10) DO (";
inline constexpr char UNTIL_GONE[] = "\" & (IF NOT EXIST \"";
inline constexpr char PAUSE_PROGRAM[] = "\" EXIT) & \"";
inline constexpr char PAUSE_STEP[] = "\\ping.exe\" -n 2 127.0.0.1 >NUL)";

// Parameters and the interpreter's path are built in the system's folder texts, each up to a
// path buffer: the two folders (the install folder twice more) and the system folder.
inline constexpr std::size_t INTERPRETER_PARAMETERS_SIZE =
    (sizeof INTERPRETER_SWITCH - 1) + 2 * (sizeof REMOVE_FOLDER_COMMAND - 1) +
    (sizeof REMOVAL_TRIES - 1) + (sizeof UNTIL_GONE - 1) + (sizeof PAUSE_PROGRAM - 1) +
    (sizeof PAUSE_STEP - 1) + 4 * PathBuffer::capacity + 1;
using InterpreterParameters = TextBuffer<INTERPRETER_PARAMETERS_SIZE>;

// The interpreter's full path in system_folder; false, with out empty, when it does not fit.
bool interpreter_file(const PathBuffer& system_folder, PathBuffer& out);

// What an uninstallation that was refused a removal asks of its elevated copy: the question has
// been answered, so the quiet uninstallation, "/Uninstall /Quiet".
inline constexpr auto ELEVATED_UNINSTALL_PARAMETERS = join(UNINSTALL_SWITCH, " ", QUIET_SWITCH);

// Sized for full path buffers, so every folder always goes in whole.
void uninstall_parameters(const PathBuffer& start_menu_folder, const PathBuffer& install_folder,
                          const PathBuffer& system_folder, InterpreterParameters& out);
