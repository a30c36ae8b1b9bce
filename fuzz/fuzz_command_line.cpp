// The command-line split against a second, character-by-character split, and a round trip:
// the arguments quoted and joined again split into the same arguments. The input is the line,
// then after a NUL argument 0; each line is also tried with argument 0 put in front of it, in
// the other case, so that the program-path rule is met on every run.
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "setup/command_line.h"

namespace {

// Every part, the program's own first.
std::vector<std::string> reference_parts(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    bool in_part = false;
    bool grouped = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto code = static_cast<unsigned char>(line[i]);
        if (code == '"') {
            in_part = true;
            if (i + 1 < line.size() && line[i + 1] == '"') {
                ++i;
            } else {
                grouped = !grouped;
            }
        } else if (!grouped && code >= 1 && code <= 32) {
            if (in_part) {
                parts.push_back(part);
            }
            part.clear();
            in_part = false;
        } else {
            part += line[i];
            in_part = true;
        }
    }
    if (in_part) {
        parts.push_back(part);
    }
    return parts;
}

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// The line begins with argument 0 unquoted, followed by a byte 1 to 32 or by the end.
bool begins_with_program(const std::string& line, const std::string& argument0) {
    if (argument0.empty() || argument0.find('"') != std::string::npos ||
        line.size() < argument0.size()) {
        return false;
    }
    for (std::size_t i = 0; i < argument0.size(); ++i) {
        if (fold(line[i]) != fold(argument0[i])) {
            return false;
        }
    }
    const std::size_t end = argument0.size();
    return end == line.size() || (static_cast<unsigned char>(line[end]) >= 1 &&
                                  static_cast<unsigned char>(line[end]) <= 32);
}

// The arguments of the line as the rule gives them: every part after argument 0 when the line
// begins with it, otherwise every part after the first.
std::vector<std::string> reference_arguments(const std::string& line,
                                             const std::string& argument0) {
    std::vector<std::string> parts;
    if (begins_with_program(line, argument0)) {
        parts = reference_parts(line.substr(argument0.size()));
    } else {
        parts = reference_parts(line);
        if (!parts.empty()) {
            parts.erase(parts.begin());
        }
    }
    for (std::string& part : parts) {
        if (part.size() > 520) {
            part = "<too long>";
        }
    }
    return parts;
}

// What the program reads: every argument until one is missing; with argument 0 when given.
std::vector<std::string> read_arguments(std::string_view line,
                                        const std::string* argument0 = nullptr) {
    std::vector<std::string> arguments;
    auto out = std::make_unique<PathBuffer>();
    const ExactText program(argument0 != nullptr ? *argument0 : std::string());
    for (int index = 1;; ++index) {
        const ArgumentStatus status = argument0 != nullptr
                                          ? command_line_argument(line, program.view(), index, *out)
                                          : command_line_argument(line, index, *out);
        FUZZ_CHECK(std::memchr(out->text, 0, sizeof out->text) != nullptr);
        if (status == ArgumentStatus::MISSING) {
            FUZZ_CHECK(text_of(*out).empty());
            return arguments;
        }
        if (status == ArgumentStatus::TOO_LONG) {
            FUZZ_CHECK(text_of(*out).empty());
            arguments.emplace_back("<too long>");
        } else {
            arguments.emplace_back(text_of(*out));
        }
    }
}

// The line read knowing argument 0, against the rule, and a round trip that keeps argument 0
// unquoted in front.
void check_with_program(const std::string& line, const std::string& argument0) {
    FUZZ_CHECK(read_arguments(ExactText(line).view(), &argument0) ==
               reference_arguments(line, argument0));

    if (begins_with_program(argument0, argument0)) {
        std::string joined = argument0;
        std::vector<std::string> fitting;
        for (const std::string& part : reference_parts(line)) {
            if (part.size() <= 520) {
                joined += " \"" + part + "\"";
                fitting.push_back(part);
            }
        }
        FUZZ_CHECK(read_arguments(ExactText(joined).view(), &argument0) == fitting);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> texts = split_at_nul(data, size, 2);
    const std::string& line = texts[0];
    const std::string& argument0 = texts[1];
    const ExactText exact(line);

    check_with_program(line, argument0);
    std::string swapped = argument0;
    for (char& c : swapped) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            c = static_cast<char>(c ^ 0x20);
        }
    }
    check_with_program(swapped + line, argument0);

    const std::vector<std::string> parts = reference_parts(line);
    std::vector<std::string> expected;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        expected.push_back(parts[i].size() <= 520 ? parts[i] : "<too long>");
    }
    const std::vector<std::string> arguments = read_arguments(exact.view());
    FUZZ_CHECK(arguments == expected);

    auto out = std::make_unique<PathBuffer>();
    FUZZ_CHECK(command_line_argument(exact.view(), 0, *out) == ArgumentStatus::MISSING);

    // Parts never hold a quote, so quoting each one keeps it whole.
    if (!parts.empty()) {
        std::string joined = "\"" + parts[0] + "\"";
        std::vector<std::string> fitting;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            if (parts[i].size() <= 520) {
                joined += " \"" + parts[i] + "\"";
                fitting.push_back(parts[i]);
            }
        }
        FUZZ_CHECK(read_arguments(ExactText(joined).view()) == fitting);
    }
    return 0;
}
