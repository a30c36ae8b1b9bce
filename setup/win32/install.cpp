#include "setup/win32/install.h"

#include <windows.h>

#include "setup/install_names.h"
#include "setup/install_paths.h"
#include "setup/win32/arguments.h"
#include "setup/win32/path_host.h"
#include "setup/win32/registry.h"
#include "setup/win32/running_games.h"
#include "setup/win32/shortcut.h"
#include "text/texts.h"
#include "win32/message_box.h"
#include "win32/wide_text.h"

namespace {

// The header and the question joined; both are short fixed texts, so the buffer is ample.
constexpr int INSTALL_QUESTION_UNITS = 128;

bool install_confirmed(bool german) {
    char16_t question[INSTALL_QUESTION_UNITS];
    copy_cut(question, INSTALL_QUESTION_UNITS, TXT_INSTALL_HEADER);
    append_cut(question, INSTALL_QUESTION_UNITS, pick_text(TXT_INSTALL_QUESTION, german));
    return show_message_box(nullptr, question, TXT_INSTALL_CAPTION, BOX_STYLE_INSTALL_QUESTION,
                            BOX_ICON_SETUP) == IDYES;
}

// The copy carries the download's mark along; left on it, Windows would warn that the publisher
// could not be verified at every start of the game, and a standard user could never remove it.
void remove_download_mark(const PathBuffer& program_file) {
    MarkStreamBuffer mark{};
    download_mark_of(program_file, mark);
    DeleteFileA(mark.text);
}

// The program file as a copy of the running one, by the UTF-16 path where the ANSI code page
// cannot name the running file's folder.
bool copy_program_file(const PathBuffer& argument0, const PathBuffer& program_file) {
    WidePath source{};
    if (!program_path_beyond_code_page(argument0, source)) {
        return CopyFileA(argument0.text, program_file.text, FALSE) != 0;
    }
    WidePath target{};
    return wide_path(program_file.text, target) && CopyFileW(source.text, target.text, FALSE) != 0;
}

// The two texts and a whole path between them.
constexpr int FAILURE_TEXT_UNITS = 1024;

// A copy that failed where no elevated copy takes the work over: the user, who answered Yes, learns
// where the program could not go and what to try.
void report_failed_copy(bool german, PathHost& host) {
    PathBuffer folder{};
    compose_install_folder(folder, host);
    WidePath wide_folder{};
    wide_path(folder.text, wide_folder);
    char16_t text[FAILURE_TEXT_UNITS];
    copy_cut(text, FAILURE_TEXT_UNITS, pick_text(TXT_INSTALL_FAILED, german));
    append_cut(text, FAILURE_TEXT_UNITS, utf16(wide_folder.text));
    append_cut(text, FAILURE_TEXT_UNITS, pick_text(TXT_INSTALL_FAILED_ADVICE, german));
    show_message_box(nullptr, text, TXT_INSTALL_CAPTION, BOX_STYLE_OK, BOX_ICON_SETUP);
}

void write_uninstall_entry(const PathBuffer& program_file) {
    InstallDateBuffer date{};
    install_date_text(date);
    for (const UninstallValue& value : UNINSTALL_VALUES) {
        if (value.type == ValueType::NUMBER) {
            write_registry_dword(HKEY_LOCAL_MACHINE, UNINSTALL_KEY.text, value.name, value.number);
            continue;
        }
        ValueBuffer data{};
        uninstall_value_text(value, program_file, date, data);
        write_registry_string(HKEY_LOCAL_MACHINE, UNINSTALL_KEY.text, value.name, data.text);
    }
}

} // namespace

bool install_date_text(InstallDateBuffer& date) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    date = {};
    const int result = GetDateFormatA(LOCALE_SYSTEM_DEFAULT, 0, &now, INSTALL_DATE_PICTURE,
                                      date.text, static_cast<int>(INSTALL_DATE_BUFFER_SIZE));
    return take_install_date(date, result);
}

int run_installation(bool quiet, bool german) {
    if (!quiet && !install_confirmed(german)) {
        return EXIT_INSTALL_ENDED;
    }
    switch_off_virtualization();
    const ProgramArguments arguments = program_arguments();
    WindowsPathHost host;
    PathBuffer program_file{};
    // A program file that does not fit its buffer counts as a failed copy.
    bool copied = false;
    if (compose_program_file(program_file, host)) {
        copied = copy_program_file(arguments.argument0, program_file);
        if (!copied && GetLastError() == ERROR_SHARING_VIOLATION) {
            // A game started from the install folder holds the file: an update closes it first.
            close_running_instances();
            copied = copy_program_file(arguments.argument0, program_file);
        }
    }
    if (!copied) {
        if (!request_elevated_start(arguments.argument0, arguments.argument1.text) && !quiet) {
            report_failed_copy(german, host);
        }
        return EXIT_INSTALL_FAILED;
    }
    remove_download_mark(program_file);
    close_running_instances();
    write_uninstall_entry(program_file);
    PathBuffer shortcut_file{};
    if (compose_shortcut_file(shortcut_file, host)) {
        write_shortcut(program_file.text, nullptr, nullptr, shortcut_file.text,
                       SHORTCUT_DESCRIPTION.text, SHORTCUT_ICON_PATH, SHORTCUT_ICON_INDEX,
                       SHORTCUT_SHOW_CMD);
    }
    return EXIT_INSTALL_ENDED;
}

void install(bool quiet, bool german) {
    ExitProcess(static_cast<UINT>(run_installation(quiet, german)));
}
