// The platform's side of the path composition: environment expansion and folder creation.
#pragma once

#include <cstdint>

#include "setup/install_paths.h"
#include "setup/text_buffer.h"

class WindowsPathHost final : public PathHost {
  public:
    std::uint32_t expand(const char* text, char* buffer, std::uint32_t size) override;
    void create_folder(const char* path) override;
};

// A path in UTF-16 for the ...W calls: 520 units and the terminator.
struct WidePath {
    wchar_t text[PATH_BUFFER_SIZE] = {};
};

// path, a text of the ANSI code page, in UTF-16; an absent or empty path gives the empty text.
// False, with out empty, when it does not convert into 520 units.
bool wide_path(const char* path, WidePath& out);

// Replaces path by its expansion (ExpandEnvironmentStringsA through a 512-byte buffer); false,
// with the path as it was, when the expansion fails or does not fit.
bool expand_environment(PathBuffer& path);
