#include "setup/install_paths.h"

#include "setup/install_names.h"

bool expand_environment(PathBuffer& path, PathHost& host) {
    ExpansionBuffer expansion{};
    const std::uint32_t result = host.expand(path.text, expansion.text, EXPANSION_BUFFER_SIZE);
    if (result == 0 || result > EXPANSION_BUFFER_SIZE) {
        return false;
    }
    // The result is not trusted for the length: the text must end inside the buffer.
    const std::string_view text = text_of(expansion);
    if (expansion.text[text.size()] != '\0') {
        return false;
    }
    return set_text(path, text);
}

bool take_system_path(PathBuffer& path, std::uint32_t result) {
    // The terminator must stand right after the reported length: a buffer filled to its end
    // without one is a cut path, whatever the result says.
    if (result == 0 || result >= PATH_BUFFER_SIZE || path.text[result] != '\0' ||
        text_of(path).size() != result) {
        path = {};
        return false;
    }
    return true;
}

void expand_programs_path(PathBuffer& path, std::string_view steps, PathHost& host) {
    set_text(path, PROGRAM_FILES_FOLDER);
    append_text(path, steps);
    // An undefined variable stays as written; a refused expansion is not taken for one.
    if (!expand_environment(path, host) || !text_of(path).starts_with(PROGRAM_FILES_FOLDER)) {
        return;
    }
    set_text(path, PROGRAM_FILES_FOLDER_32_BIT_WINDOWS);
    append_text(path, steps);
    expand_environment(path, host);
}

namespace {

// From a maker folder already expanded: that folder created, the product folder below it appended
// and created, then the file's name. False when a part did not fit.
bool compose_in_maker_folder(PathBuffer& path, std::string_view file_step, PathHost& host) {
    host.create_folder(path.text);
    if (!append_text(path, PRODUCT_FOLDER_STEP.text)) {
        return false;
    }
    host.create_folder(path.text);
    return append_text(path, file_step);
}

} // namespace

bool compose_program_file(PathBuffer& path, PathHost& host) {
    expand_programs_path(path, MAKER_FOLDER_STEP.text, host);
    return compose_in_maker_folder(path, PROGRAM_FILE_STEP.text, host);
}

bool compose_shortcut_file(PathBuffer& path, PathHost& host) {
    set_text(path, START_MENU_PROGRAMS_FOLDER);
    expand_environment(path, host);
    return append_text(path, MAKER_FOLDER_STEP.text) &&
           compose_in_maker_folder(path, SHORTCUT_FILE_STEP.text, host);
}

void compose_start_menu_folder(PathBuffer& path, PathHost& host) {
    set_text(path, START_MENU_FOLDER.text);
    expand_environment(path, host);
}

void compose_install_folder(PathBuffer& path, PathHost& host) {
    expand_programs_path(path, INSTALL_FOLDER_STEPS.text, host);
}

bool shortcut_file_in(const PathBuffer& start_menu_folder, PathBuffer& out) {
    out = start_menu_folder;
    if (!append_text(out, SHORTCUT_FILE_STEP.text)) {
        out = {};
        return false;
    }
    return true;
}

void download_mark_of(const PathBuffer& file, MarkStreamBuffer& out) {
    static_assert(MarkStreamBuffer::capacity ==
                  PathBuffer::capacity + sizeof DOWNLOAD_MARK_STREAM - 1);
    out = {};
    append_text(out, text_of(file));
    append_text(out, DOWNLOAD_MARK_STREAM);
}
