// Reads a message box from outside: its text (the first static control that is no icon) and its
// buttons.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline BOOL CALLBACK collect_box_text(HWND child, LPARAM found) {
    wchar_t class_name[16];
    GetClassNameW(child, class_name, 16);
    if (lstrcmpiW(class_name, L"Static") == 0 &&
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        wchar_t text[512];
        const int units = GetWindowTextW(child, text, 512);
        if (units > 0) {
            reinterpret_cast<std::wstring*>(found)->assign(text, units);
            return FALSE;
        }
    }
    return TRUE;
}

inline std::wstring box_text(HWND box) {
    std::wstring text;
    EnumChildWindows(box, collect_box_text, reinterpret_cast<LPARAM>(&text));
    return text;
}

// Yes, No and Cancel, as the box holds them.
inline const std::vector<int> YES_NO_CANCEL = {IDCANCEL, IDYES, IDNO};

struct BoxButtons {
    std::vector<int> shown; // visible push buttons by id, ascending
    int default_button = 0; // the one with the default push button style
};

inline BoxButtons box_buttons(HWND box) {
    BoxButtons buttons;
    for (int id = IDOK; id <= IDNO; ++id) {
        const HWND button = GetDlgItem(box, id);
        if (button != nullptr && IsWindowVisible(button)) {
            buttons.shown.push_back(id);
            if ((GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                buttons.default_button = id;
            }
        }
    }
    return buttons;
}
