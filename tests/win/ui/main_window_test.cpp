// The main window's class, menus and accelerators as Windows holds them once they are made.
#include "tests/win/ui/game_window.h"

#include <optional>

#include "text/texts.h"
#include "ui/colours.h"
#include "ui/commands.h"

namespace game_window {
namespace {

using MainWindow = GameWindow;

// Reads the class back by name from this module's instance. It checks the stock arrow cursor, no
// class menu name, no extra class or window bytes, and a solid background brush that GetObjectW
// reports as a LOGBRUSH.
TEST_F(MainWindow, ClassAndWindowAsRegistered) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleW(nullptr), "QuandorCls", &info));
    EXPECT_EQ(info.style, UINT{CS_HREDRAW | CS_VREDRAW});
    EXPECT_EQ(info.lpfnWndProc, window_proc);
    EXPECT_EQ(info.cbClsExtra, 0);
    EXPECT_EQ(info.cbWndExtra, 0);
    EXPECT_NE(info.hIcon, nullptr);
    EXPECT_EQ(info.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(info.lpszMenuName, nullptr);
    LOGBRUSH brush{};
    // GetObjectW returns the number of bytes it wrote, so a result equal to sizeof brush shows the
    // handle is a brush and the whole LOGBRUSH was filled.
    ASSERT_EQ(GetObjectW(info.hbrBackground, sizeof brush, &brush), int{sizeof brush});
    EXPECT_EQ(brush.lbStyle, UINT{BS_SOLID});
    EXPECT_EQ(brush.lbColor, COLORREF{0x00008000});

    // The fixture's window already registered the class, so registering it again must report
    // failure.
    EXPECT_FALSE(register_window_class(GetModuleHandleW(nullptr)))
        << "a second registration fails, which the program ends with 255";

    // Masking keeps only the bits under test, so any further style bits the window has do not fail
    // the comparison.
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    EXPECT_EQ(style & (WS_OVERLAPPEDWINDOW | WS_VISIBLE), WS_OVERLAPPEDWINDOW | WS_VISIBLE)
        << "the sizing border and maximise box stay";
    // This extended style lets files be dropped on the window; the check passes for any nonzero
    // result of the bit test.
    EXPECT_TRUE(GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    wchar_t title[64] = {};
    GetWindowTextW(window_, title, 64);
    EXPECT_STREQ(title, L"Quandor (Ombrisk)");
}

// The window plays the game it is handed: its menu bar and its first game's status line in that
// game's language, its moves on that game's board.
TEST_F(MainWindow, PlaysTheGameItIsHandedInThatGamesLanguage) {
    // The fixture's window runs the fixture's game, so that window is destroyed and a second one
    // is made around a local game with the German flag set.
    DestroyWindow(window_);
    Game german_game{};
    german_game.state.german = true;
    window_ = create_main_window(GetModuleHandleW(nullptr), german_game);
    ASSERT_NE(window_, nullptr);
    // From here on, whatever the fixture does through record.window names the new window.
    record.window = window_;

    char first[32] = {};
    // Position 0 is the bar's first popup; its text shows which language the bar was built in.
    GetMenuStringA(GetMenu(window_), 0, first, sizeof first, MF_BYPOSITION);
    EXPECT_STREQ(first, "&Spiel");
    char16_t level_line[STATUS_TEXT_UNITS];
    // The expected level-1 German line comes from the same text function and is compared with the
    // status text that creation wrote into the game.
    level_status_line(1, true, level_line, STATUS_TEXT_UNITS);
    EXPECT_EQ(std::u16string(german_game.state.status_text), level_line);
    EXPECT_TRUE(german_game.state.running);

    // At a 600-pixel client a cell is 74 pixels, the size given to cell_centre, so the click lands
    // in the middle of cell (2, 3).
    set_client_height(600);
    click(cell_centre(74, 2, 3));
    EXPECT_EQ(german_game.board[cell_index(2, 3)], BLACK);
    EXPECT_EQ(game_.board[cell_index(2, 3)], EMPTY) << "the fixture's game is not the window's";
    DestroyWindow(window_); // before its game goes
    // Cleared so the fixture is left holding no handle to the destroyed window.
    window_ = nullptr;
}

UINT registered_record_size = 0;
// Replaces RegisterClassExA while the import hook is installed and keeps only the record's cbSize.
// Returning 0 reports failure, so no class is registered.
ATOM WINAPI record_class_registration(const WNDCLASSEXA* window_class) {
    registered_record_size = window_class->cbSize;
    return 0;
}

TEST_F(MainWindow, ClassRecordHasTheSizeWindowsExpectsOfThisAbi) {
    ImportHook<decltype(&RegisterClassExA)> hook("user32.dll", "RegisterClassExA",
                                                 record_class_registration);
    ASSERT_TRUE(hook.installed());
    register_window_class(GetModuleHandleW(nullptr));
    // cbSize must equal sizeof(WNDCLASSEXA): twelve 4-byte fields make 48 bytes with 32-bit
    // pointers, and the wider pointer and handle members make 80 on 64-bit.
    EXPECT_EQ(registered_record_size, sizeof(void*) == 4 ? 48u : 80u);
}

// GetMenuState returns -1 for a command the menu does not hold. Maximize and Size must therefore
// be absent from the window menu, while Restore, Move, Minimize and Close remain, even though the
// window style keeps the maximise box and sizing border.
TEST_F(MainWindow, SystemMenuHasNoMaximizeAndNoSize) {
    const HMENU menu = GetSystemMenu(window_, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), UINT(-1));
    for (const UINT kept : {SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE}) {
        EXPECT_NE(GetMenuState(menu, kept, MF_BYCOMMAND), UINT(-1)) << std::hex << kept;
    }
}

// One menu position as read_menu saw it. popup comes from GetSubMenu, separator from the
// position's state, and text from GetMenuStringA.
struct ShownItem {
    bool popup;
    bool separator;
    UINT id; // items only
    std::string text;
};

// A menu read back position by position, with the submenus after their popup.
std::vector<ShownItem> read_menu(HMENU menu, std::vector<HMENU>* submenus) {
    std::vector<ShownItem> items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        // A text longer than 63 characters would be cut to fit this buffer; every expected text is
        // shorter.
        char text[64] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
        // GetSubMenu gives null for plain items and separators, so a non-null handle marks a
        // popup, which is queued for the caller to read next.
        const HMENU sub = GetSubMenu(menu, i);
        if (sub != nullptr) {
            submenus->push_back(sub);
        }
        // A popup's id is written as 0 rather than read, since GetMenuItemID gives -1 for a popup.
        // A separator's id is read and is expected to be 0.
        items.push_back({sub != nullptr, (state & MF_SEPARATOR) != 0,
                         sub != nullptr ? 0 : GetMenuItemID(menu, i), text});
    }
    return items;
}

// The size check is an ASSERT, so a length mismatch returns from this helper only: the item checks
// are skipped, but the calling test goes on.
void expect_items(const std::vector<ShownItem>& shown, const std::vector<ShownItem>& expected) {
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].popup, expected[i].popup);
        EXPECT_EQ(shown[i].separator, expected[i].separator);
        EXPECT_EQ(shown[i].id, expected[i].id);
        EXPECT_EQ(shown[i].text, expected[i].text);
    }
}

// Both bars must hold the same ids in the same places, differing only in text. The German bar also
// shows F2 for a new game where the English one shows Ctrl+N; the accelerator table holds both
// keys.
TEST_F(MainWindow, MenuBarInBothLanguages) {
    const struct {
        const char* name;
        HMENU bar;
        std::vector<ShownItem> bar_items;
        std::vector<ShownItem> game_items;
        std::vector<ShownItem> level_items;
    } cases[] = {
        {"the window's own, English",
         GetMenu(window_),
         {{true, false, 0, "&Game"}, {true, false, 0, "&Options"}, {false, false, 199, "?"}},
         {{false, false, 101, "&New Game\tCtrl+N"},
          {false, true, 0, ""},
          {false, false, 109, "E&xit\tAlt+X"}},
         {{false, false, 201, "&Novice\t1"},
          {false, false, 202, "&Easy\t2"},
          {false, false, 203, "&Regular\t3"},
          {false, false, 204, "&Difficult\t4"},
          {false, false, 205, "&Advanced\t5"},
          {false, false, 206, "&Professionel\t6"}}},
        {"German",
         build_menu_bar(true),
         {{true, false, 0, "&Spiel"}, {true, false, 0, "&Optionen"}, {false, false, 199, "?"}},
         {{false, false, 101, "&Neues Spiel\tF2"},
          {false, true, 0, ""},
          {false, false, 109, "&Beenden\tAlt+X"}},
         {{false, false, 201, "&Anf\xE4nger\t1"},
          {false, false, 202, "&Leicht\t2"},
          {false, false, 203, "&Normal\t3"},
          {false, false, 204, "&Schwierig\t4"},
          {false, false, 205, "&Raffiniert\t5"},
          {false, false, 206, "&Professionell\t6"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.bar, nullptr);
        std::vector<HMENU> submenus;
        expect_items(read_menu(c.bar, &submenus), c.bar_items);
        // The bar holds exactly two popups; its third position, '?', is a plain command with id
        // 199.
        ASSERT_EQ(submenus.size(), 2u);
        // Both submenus are read into one list, which must stay empty, showing that neither holds
        // a nested popup.
        std::vector<HMENU> none;
        expect_items(read_menu(submenus[0], &none), c.game_items);
        expect_items(read_menu(submenus[1], &none), c.level_items);
        EXPECT_TRUE(none.empty());
    }
}

// Records the commands that TranslateAcceleratorW sends.
std::vector<WPARAM> commands_seen;

// Keeps the whole wParam of each WM_COMMAND, so both the command id and the high-word source code
// can be checked. Every other message goes to DefWindowProcW.
LRESULT CALLBACK command_recorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND) {
        commands_seen.push_back(wparam);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A bare window whose procedure records commands, plus the program's accelerator table, so that
// TranslateAcceleratorW can be driven with hand-built messages.
class Accelerators : public testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = command_recorder;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"QuandorTestCommands";
        // The result is not checked. In a later test the class already exists, so this call fails,
        // and CreateWindowExW still finds the class registered earlier.
        RegisterClassW(&window_class);
        window_ = CreateWindowExW(0, L"QuandorTestCommands", L"", WS_OVERLAPPED, 0, 0, 100, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        table_ = create_accelerators();
        ASSERT_NE(table_, nullptr);
        // The tests overwrite this thread's keyboard state to fake held modifiers, so the prior
        // state is saved here and restored in TearDown.
        GetKeyboardState(saved_keys_);
    }
    void TearDown() override {
        SetKeyboardState(saved_keys_);
        DestroyAcceleratorTable(table_);
        DestroyWindow(window_);
    }

    HWND window_ = nullptr;
    HACCEL table_ = nullptr;
    BYTE saved_keys_[256] = {};
};

TEST_F(Accelerators, TableAsWindowsHoldsIt) {
    ACCEL entries[16] = {};
    // Given room for 16, CopyAcceleratorTableW returns how many entries it copied, so 9 means the
    // table holds exactly nine, compared below in order.
    ASSERT_EQ(CopyAcceleratorTableW(table_, entries, 16), 9);
    const struct {
        BYTE flags;
        WORD key;
        WORD command;
    } expected[] = {
        {FVIRTKEY | FCONTROL, 'N', 101},
        {FVIRTKEY, VK_F2, 101},
        {FVIRTKEY | FALT, 'X', 109},
        {FVIRTKEY, '1', 201},
        {FVIRTKEY, '2', 202},
        {FVIRTKEY, '3', 203},
        {FVIRTKEY, '4', 204},
        {FVIRTKEY, '5', 205},
        {FVIRTKEY, '6', 206},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        // Windows marks the last entry of a table in the flags' top bit.
        EXPECT_EQ(entries[i].fVirt & 0x7F, expected[i].flags);
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].cmd, expected[i].command);
    }
}

// Each case sets only the listed modifiers as down, builds a key message by hand and translates
// it. A command may come out only for the exact key and modifier pairs in the table; for example,
// Ctrl+F2 matches nothing, because the F2 entry has no FCONTROL.
TEST_F(Accelerators, KeysBecomeCommandsOnlyWithTheirModifiers) {
    const struct {
        const char* name;
        UINT message;
        WPARAM key;
        bool control;
        bool alt;
        std::optional<WORD> command;
    } cases[] = {
        {"Ctrl+N", WM_KEYDOWN, 'N', true, false, 101},
        {"N", WM_KEYDOWN, 'N', false, false, {}},
        {"F2", WM_KEYDOWN, VK_F2, false, false, 101},
        {"Ctrl+F2", WM_KEYDOWN, VK_F2, true, false, {}},
        {"Alt+X", WM_SYSKEYDOWN, 'X', false, true, 109},
        {"X", WM_KEYDOWN, 'X', false, false, {}},
        {"1", WM_KEYDOWN, '1', false, false, 201},
        {"2", WM_KEYDOWN, '2', false, false, 202},
        {"3", WM_KEYDOWN, '3', false, false, 203},
        {"4", WM_KEYDOWN, '4', false, false, 204},
        {"5", WM_KEYDOWN, '5', false, false, 205},
        {"6", WM_KEYDOWN, '6', false, false, 206},
        {"7", WM_KEYDOWN, '7', false, false, {}},
        {"keypad 1", WM_KEYDOWN, VK_NUMPAD1, false, false, {}},
        {"keypad 6", WM_KEYDOWN, VK_NUMPAD6, false, false, {}},
        {"F1", WM_KEYDOWN, VK_F1, false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE keys[256] = {};
        // The high bit 0x80 marks a key as down. Both the generic key and the left-hand key are
        // set, so either kind of query sees the same state.
        keys[VK_CONTROL] = keys[VK_LCONTROL] = c.control ? 0x80 : 0;
        keys[VK_MENU] = keys[VK_LMENU] = c.alt ? 0x80 : 0;
        ASSERT_TRUE(SetKeyboardState(keys));
        commands_seen.clear();
        // The lParam carries a repeat count of 1. With Alt it also sets bit 29, the context code
        // that Windows sets on WM_SYSKEYDOWN while Alt is held.
        MSG message{window_, c.message, c.key, c.alt ? 0x20000001 : 1, 0, {}};

        const bool translated = TranslateAcceleratorW(window_, table_, &message) != 0;

        EXPECT_EQ(translated, c.command.has_value());
        if (c.command) {
            // An accelerator's WM_COMMAND carries 1 in the high word, so exactly one wParam of
            // that form must have been seen.
            EXPECT_EQ(commands_seen, std::vector<WPARAM>{MAKEWPARAM(*c.command, 1)});
        } else {
            EXPECT_TRUE(commands_seen.empty());
        }
    }
}

} // namespace
} // namespace game_window
