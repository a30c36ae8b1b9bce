/*
 * Turns the uninstall table and the install-time texts into value data, and builds the
 * interpreter's path and the command line that removes both folders.
 */
#include "setup/uninstall_entry.h"

#include <initializer_list>
#include <string_view>

bool take_install_date(InstallDateBuffer& date, std::int32_t result) {
    // The result counts the terminator, so the picture's eight characters give 9; any other
    // relation to the text found empties the date.
    if (result <= 0 || static_cast<std::size_t>(result) > INSTALL_DATE_BUFFER_SIZE ||
        text_of(date).size() + 1 != static_cast<std::size_t>(result)) {
        date = {};
        return false;
    }
    return true;
}

void uninstall_value_text(const UninstallValue& value, const PathBuffer& program_file,
                          const InstallDateBuffer& install_date, ValueBuffer& out) {
    static_assert(INSTALL_DATE_BUFFER_SIZE <= VALUE_BUFFER_SIZE);
    out = {};
    if (value.type != ValueType::TEXT) {
        return;
    }
    switch (value.source) {
    case ValueSource::FIXED:
        set_text(out, value.text);
        break;
    case ValueSource::PROGRAM_FILE_FOLLOWED:
        set_text(out, text_of(program_file));
        append_text(out, value.text);
        break;
    case ValueSource::INSTALL_DATE:
        set_text(out, text_of(install_date));
        break;
    }
}

void uninstall_parameters(const PathBuffer& start_menu_folder, const PathBuffer& install_folder,
                          const PathBuffer& system_folder, InterpreterParameters& out) {
    out = {};
    // The parts in this order spell the whole command, and the size in the header covers four full
    // folders, so no append is refused.
    for (const std::string_view part :
         {std::string_view(INTERPRETER_SWITCH), std::string_view(REMOVE_FOLDER_COMMAND),
          text_of(start_menu_folder), std::string_view(REMOVAL_TRIES),
          std::string_view(REMOVE_FOLDER_COMMAND), text_of(install_folder),
          std::string_view(UNTIL_GONE), text_of(install_folder), std::string_view(PAUSE_PROGRAM),
          text_of(system_folder), std::string_view(PAUSE_STEP)}) {
        append_text(out, part);
    }
}

bool interpreter_file(const PathBuffer& system_folder, PathBuffer& out) {
    out = system_folder;
    // An empty system folder is refused, since it would leave a bare \cmd.exe path at the current
    // drive's root.
    if (text_of(out).empty() || !append_text(out, INTERPRETER_STEP)) {
        out = {};
        return false;
    }
    return true;
}
