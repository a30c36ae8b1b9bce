// Each step of the GDI Canvas as the calls Windows receives, with every argument, in order.
// The calls still reach Windows, so the objects are real and the drawing happens.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/board.h"
#include "flow/game_host.h"
#include "flow/play_state.h"
#include "tests/common/import_hook.h"
#include "ui/painter.h"
#include "ui/win32/gdi_canvas.h"

namespace {

// ---- The call log --------------------------------------------------------------------------

std::vector<std::string> calls;
// This is the DC the canvas is expected to draw on; calls on any other DC are marked "(wrong dc)".
// SetUp points it at the memory DC, and log_begin_paint points it at the paint DC.
HDC drawing_dc = nullptr;
// Objects made during the test are named by kind and number (pen1, brush2, font1); objects the
// DC held before are named by kind (dc-pen, dc-brush, dc-font).
std::map<HGDIOBJ, std::string> names;
// Holds one count per kind (0 pens, 1 brushes, 2 fonts), so each new object gets the next number
// of its kind.
int made[3] = {};
int live = 0;     // objects made and not yet deleted
int max_live = 0; // the most alive at one time

// printf-style formatting into a 512-byte buffer; vsnprintf cuts longer text short instead of
// writing past the buffer.
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Objects not made during the test are named by the type Windows reports for them. GetObjectType
// gives 0 for a handle that is not a GDI object, e.g. a null handle.
std::string name_of(HGDIOBJ object) {
    const auto found = names.find(object);
    if (found != names.end()) {
        return found->second;
    }
    switch (GetObjectType(object)) {
    case OBJ_PEN:
        return "dc-pen";
    case OBJ_BRUSH:
        return "dc-brush";
    case OBJ_FONT:
        return "dc-font";
    case 0:
        return "null";
    default:
        return "other";
    }
}

// Names the object and counts it as alive. For example, the second brush made in a test is named
// brush2, and live and possibly max_live go up by one.
std::string name_new(HGDIOBJ object, int kind, const char* word) {
    const std::string name = format("%s%d", word, ++made[kind]);
    names[object] = name;
    max_live = std::max(max_live, ++live);
    return name;
}

std::string dc_check(HDC dc) {
    return dc == drawing_dc ? "" : "(wrong dc) ";
}

std::string printable(const wchar_t* text, int length) {
    std::string out;
    for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'\r') {
            out += "\\r";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += format("\\u%04X", static_cast<unsigned>(c));
        }
    }
    return out;
}

// ---- Replacements that log and pass the call on ------------------------------------------

// wvsprintfW's type carries attributes a template argument cannot keep: hooked as a plain
// address.
using FormatText = int(WINAPI*)(LPWSTR, LPCWSTR, va_list);

// Holds the real functions, taken from the hooks in SetUp. The log functions call through these so
// the drawing still happens, and TearDown uses them to clean up without adding to the log.
struct Originals {
    decltype(&CreatePen) create_pen;
    decltype(&CreateSolidBrush) create_solid_brush;
    decltype(&CreateFontA) create_font;
    decltype(&SelectObject) select_object;
    decltype(&DeleteObject) delete_object;
    decltype(&MoveToEx) move_to;
    decltype(&LineTo) line_to;
    decltype(&Rectangle) rectangle;
    decltype(&Ellipse) ellipse;
    decltype(&SetBkMode) set_bk_mode;
    decltype(&SetTextColor) set_text_color;
    decltype(&DrawTextW) draw_text;
    FormatText format_text;
} original;

// The call is made first so the log line can name the object that was returned.
HPEN WINAPI log_create_pen(int style, int width, COLORREF colour) {
    const HPEN pen = original.create_pen(style, width, colour);
    calls.push_back(format("CreatePen(%d, %d, 0x%08lX) = ", style, width, colour) +
                    name_new(pen, 0, "pen"));
    return pen;
}

HBRUSH WINAPI log_create_solid_brush(COLORREF colour) {
    const HBRUSH brush = original.create_solid_brush(colour);
    calls.push_back(format("CreateSolidBrush(0x%08lX) = ", colour) + name_new(brush, 1, "brush"));
    return brush;
}

HFONT WINAPI log_create_font(int height, int width, int escapement, int orientation, int weight,
                             DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                             DWORD out_precision, DWORD clip_precision, DWORD quality,
                             DWORD pitch_and_family, LPCSTR face) {
    const HFONT font = original.create_font(height, width, escapement, orientation, weight, italic,
                                            underline, strike_out, char_set, out_precision,
                                            clip_precision, quality, pitch_and_family, face);
    calls.push_back(format("CreateFontA(%d, %d, %d, %d, %d, %lu, %lu, %lu, %lu, %lu, 0x%lX, %lu, "
                           "0x%lX, \"%s\") = ",
                           height, width, escapement, orientation, weight, italic, underline,
                           strike_out, char_set, out_precision, clip_precision, quality,
                           pitch_and_family, face) +
                    name_new(font, 2, "font"));
    return font;
}

// The selected object is named before the call and the returned one after it. Objects the DC held
// before the test were never named, so they show as dc-pen, dc-brush or dc-font.
HGDIOBJ WINAPI log_select_object(HDC dc, HGDIOBJ object) {
    const std::string selected = name_of(object);
    const HGDIOBJ previous = original.select_object(dc, object);
    calls.push_back(dc_check(dc) + "SelectObject(" + selected + ") = " + name_of(previous));
    return previous;
}

// The name is taken before deletion, while GetObjectType can still tell the handle's kind. live
// goes down only for objects made during the test.
BOOL WINAPI log_delete_object(HGDIOBJ object) {
    const std::string name = name_of(object);
    const BOOL deleted = original.delete_object(object);
    calls.push_back("DeleteObject(" + name + ")" + (deleted ? "" : " failed"));
    if (names.erase(object) != 0) {
        --live;
    }
    return deleted;
}

// The previous-point pointer is logged only as "point" or "null".
BOOL WINAPI log_move_to(HDC dc, int x, int y, LPPOINT previous) {
    calls.push_back(dc_check(dc) +
                    format("MoveToEx(%d, %d, %s)", x, y, previous ? "point" : "null"));
    return original.move_to(dc, x, y, previous);
}

BOOL WINAPI log_line_to(HDC dc, int x, int y) {
    calls.push_back(dc_check(dc) + format("LineTo(%d, %d)", x, y));
    return original.line_to(dc, x, y);
}

BOOL WINAPI log_rectangle(HDC dc, int left, int top, int right, int bottom) {
    calls.push_back(dc_check(dc) + format("Rectangle(%d, %d, %d, %d)", left, top, right, bottom));
    return original.rectangle(dc, left, top, right, bottom);
}

BOOL WINAPI log_ellipse(HDC dc, int left, int top, int right, int bottom) {
    calls.push_back(dc_check(dc) + format("Ellipse(%d, %d, %d, %d)", left, top, right, bottom));
    return original.ellipse(dc, left, top, right, bottom);
}

int WINAPI log_set_bk_mode(HDC dc, int mode) {
    calls.push_back(dc_check(dc) + format("SetBkMode(%d)", mode));
    return original.set_bk_mode(dc, mode);
}

COLORREF WINAPI log_set_text_color(HDC dc, COLORREF colour) {
    calls.push_back(dc_check(dc) + format("SetTextColor(0x%08lX)", colour));
    return original.set_text_color(dc, colour);
}

// rect is dereferenced for the log, so every DrawTextW call reaching here must carry a rectangle.
int WINAPI log_draw_text(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format_flags) {
    calls.push_back(dc_check(dc) + "DrawTextW(\"" + printable(text, length) + "\", " +
                    format("%d, (%ld, %ld, %ld, %ld), 0x%X)", length, rect->left, rect->top,
                           rect->right, rect->bottom, format_flags));
    return original.draw_text(dc, text, length, rect, format_flags);
}

// The pattern and result are logged after the real call, because out holds the formatted text only
// then.
int WINAPI log_format_text(LPWSTR out, LPCWSTR pattern, va_list args) {
    const int written = original.format_text(out, pattern, args);
    calls.push_back("wvsprintfW(\"" + printable(pattern, -1) + "\") = \"" + printable(out, -1) +
                    "\"");
    return written;
}

class GdiCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        // This is positional aggregate initialisation, so the order here must follow the members
        // of Originals.
        original = {create_pen_.original(),
                    brush_.original(),
                    font_.original(),
                    select_.original(),
                    delete_.original(),
                    move_.original(),
                    line_.original(),
                    rectangle_.original(),
                    ellipse_.original(),
                    bk_mode_.original(),
                    text_colour_.original(),
                    draw_text_.original(),
                    reinterpret_cast<FormatText>(format_text_.original())};
        for (const bool installed :
             {create_pen_.installed(), brush_.installed(), font_.installed(), select_.installed(),
              delete_.installed(), move_.installed(), line_.installed(), rectangle_.installed(),
              ellipse_.installed(), bk_mode_.installed(), text_colour_.installed(),
              draw_text_.installed(), format_text_.installed()}) {
            ASSERT_TRUE(installed) << "the canvas makes every call through the import table";
        }
        // Creates a memory DC with an 800 by 600 bitmap, the area the paints use. The bitmap is
        // selected with the real SelectObject, so it never enters the log or the names.
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, 800, 600);
        previous_bitmap_ = original.select_object(dc_, bitmap_);
        drawing_dc = dc_;
        // The log, names and counts are global, so they are cleared for each test. That way every
        // test names its first pen pen1.
        calls.clear();
        names.clear();
        std::memset(made, 0, sizeof made);
        live = max_live = 0;
    }
    void TearDown() override {
        // Hooks are still in place: keep this out of the log.
        original.select_object(dc_, previous_bitmap_);
        original.delete_object(bitmap_);
        DeleteDC(dc_);
    }

    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_bitmap_ = nullptr;

    // These hook the program's gdi32 imports; DrawTextW and wvsprintfW come from user32.
    ImportHook<decltype(&CreatePen)> create_pen_{"gdi32.dll", "CreatePen", log_create_pen};
    ImportHook<decltype(&CreateSolidBrush)> brush_{"gdi32.dll", "CreateSolidBrush",
                                                   log_create_solid_brush};
    ImportHook<decltype(&CreateFontA)> font_{"gdi32.dll", "CreateFontA", log_create_font};
    ImportHook<decltype(&SelectObject)> select_{"gdi32.dll", "SelectObject", log_select_object};
    ImportHook<decltype(&DeleteObject)> delete_{"gdi32.dll", "DeleteObject", log_delete_object};
    ImportHook<decltype(&MoveToEx)> move_{"gdi32.dll", "MoveToEx", log_move_to};
    ImportHook<decltype(&LineTo)> line_{"gdi32.dll", "LineTo", log_line_to};
    ImportHook<decltype(&Rectangle)> rectangle_{"gdi32.dll", "Rectangle", log_rectangle};
    ImportHook<decltype(&Ellipse)> ellipse_{"gdi32.dll", "Ellipse", log_ellipse};
    ImportHook<decltype(&SetBkMode)> bk_mode_{"gdi32.dll", "SetBkMode", log_set_bk_mode};
    ImportHook<decltype(&SetTextColor)> text_colour_{"gdi32.dll", "SetTextColor",
                                                     log_set_text_color};
    ImportHook<decltype(&DrawTextW)> draw_text_{"user32.dll", "DrawTextW", log_draw_text};
    ImportHook<void*> format_text_{"user32.dll", "wvsprintfW",
                                   reinterpret_cast<void*>(log_format_text)};
};

using Calls = std::vector<std::string>;

// Both lines share one pen. Each line is a MoveToEx without a previous point followed by a LineTo,
// and the DC's own pen is selected back before the pen is deleted.
TEST_F(GdiCalls, LinesShareOnePenMadeAndDeletedAroundThem) {
    {
        // The block ends the canvas before the log is compared.
        GdiCanvas canvas(dc_);
        const Line lines[] = {{{4, 4}, {4, 596}}, {{4, 78}, {596, 78}}};
        canvas.lines({PEN_SOLID, 1, 0x00C0C0C0}, lines);
    }
    EXPECT_EQ(calls, (Calls{
                         "CreatePen(0, 1, 0x00C0C0C0) = pen1",
                         "SelectObject(pen1) = dc-pen",
                         "MoveToEx(4, 4, null)",
                         "LineTo(4, 596)",
                         "MoveToEx(4, 78, null)",
                         "LineTo(596, 78)",
                         "SelectObject(dc-pen) = pen1",
                         "DeleteObject(pen1)",
                     }));
}

// No pen is made: the rectangle's outline uses whatever pen the DC already holds.
TEST_F(GdiCalls, FilledRectangleHasABrushOfItsOwnAndTheDcPen) {
    {
        GdiCanvas canvas(dc_);
        canvas.filled_rectangle(0x0000DD00, {230, 156, 296, 222});
    }
    EXPECT_EQ(calls, (Calls{
                         "CreateSolidBrush(0x0000DD00) = brush1",
                         "SelectObject(brush1) = dc-brush",
                         "Rectangle(230, 156, 296, 222)",
                         "SelectObject(dc-brush) = brush1",
                         "DeleteObject(brush1)",
                     }));
}

// The empty list still makes, selects, restores and deletes a brush, so the number of objects does
// not depend on how many dots there are.
TEST_F(GdiCalls, FilledEllipsesShareOneBrushEvenWhenThereIsNone) {
    {
        GdiCanvas canvas(dc_);
        const Rect dots[] = {{260, 186, 267, 193}, {186, 260, 193, 267}};
        canvas.filled_ellipses(0, dots);
        canvas.filled_ellipses(0, {});
    }
    EXPECT_EQ(calls, (Calls{
                         "CreateSolidBrush(0x00000000) = brush1",
                         "SelectObject(brush1) = dc-brush",
                         "Ellipse(260, 186, 267, 193)",
                         "Ellipse(186, 260, 193, 267)",
                         "SelectObject(dc-brush) = brush1",
                         "DeleteObject(brush1)",
                         "CreateSolidBrush(0x00000000) = brush2",
                         "SelectObject(brush2) = dc-brush",
                         "SelectObject(dc-brush) = brush2",
                         "DeleteObject(brush2)",
                     }));
}

// The brush is made and selected before the pen. On the way out, each is put back in that same
// order and deleted brush first.
TEST_F(GdiCalls, DiscMakesBrushThenPenSelectsThemInThatOrderAndDeletesBoth) {
    {
        GdiCanvas canvas(dc_);
        canvas.outlined_ellipse(0x00141414, {PEN_SOLID, 2, 0}, {303, 229, 371, 297});
    }
    EXPECT_EQ(calls, (Calls{
                         "CreateSolidBrush(0x00141414) = brush1",
                         "CreatePen(0, 2, 0x00000000) = pen1",
                         "SelectObject(brush1) = dc-brush",
                         "SelectObject(pen1) = dc-pen",
                         "Ellipse(303, 229, 371, 297)",
                         "SelectObject(dc-brush) = brush1",
                         "SelectObject(dc-pen) = pen1",
                         "DeleteObject(brush1)",
                         "DeleteObject(pen1)",
                     }));
}

// Each number goes through wvsprintfW with its pattern before it is drawn, while plain text is
// drawn as given, \r included. SetBkMode and SetTextColor are set once, at begin_font.
TEST_F(GdiCalls, FontLivesFromBeginToEndWithItsTexts) {
    {
        GdiCanvas canvas(dc_);
        // Each field reaches CreateFontA in the same order, as the expected call below shows.
        const Font font{-24, 0, 0, 0, 900, 0, 0, 0, 0, 4, 0x20, 2, 0x22, "Consolas"};
        canvas.begin_font({font, 1, 0x00DDDDDD});
        canvas.number({30, u"%i", -1, {740, 74, 800, 600}, 0x110});
        canvas.number({-7, u"%i", -1, {740, 148, 800, 600}, 0x110});
        canvas.text({u"Must pass.\rX", -1, {666, 222, 800, 600}, 0x110});
        canvas.end_font();
    }
    EXPECT_EQ(calls, (Calls{
                         "CreateFontA(-24, 0, 0, 0, 900, 0, 0, 0, 0, 4, 0x20, 2, 0x22, "
                         "\"Consolas\") = font1",
                         "SelectObject(font1) = dc-font",
                         "SetBkMode(1)",
                         "SetTextColor(0x00DDDDDD)",
                         "wvsprintfW(\"%i\") = \"30\"",
                         "DrawTextW(\"30\", -1, (740, 74, 800, 600), 0x110)",
                         "wvsprintfW(\"%i\") = \"-7\"",
                         "DrawTextW(\"-7\", -1, (740, 148, 800, 600), 0x110)",
                         "DrawTextW(\"Must pass.\\rX\", -1, (666, 222, 800, 600), 0x110)",
                         "SelectObject(dc-font) = font1",
                         "DeleteObject(font1)",
                     }));
}

// A whole paint of the opening: 17 objects, each deleted, never more than two alive (a disc's
// brush and pen), and none selected when it is deleted.
TEST_F(GdiCalls, WholePaintDeletesEveryObjectItMakes) {
    // The opening position with the game running.
    Game game;
    reset_to_opening(game.board);
    game.state.running = true;
    {
        GdiCanvas canvas(dc_);
        paint_board(canvas, game, {0, 0, 800, 600});
    }
    EXPECT_EQ(made[0] + made[1] + made[2], 17)
        << "pens " << made[0] << ", brushes " << made[1] << ", fonts " << made[2];
    EXPECT_EQ(made[2], 2);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(max_live, 2);

    // Replays the SelectObject lines to know what the DC holds. A DC holds one pen, one brush and
    // one font at a time, so each select replaces the entry for its kind.
    std::map<std::string, std::string> selected; // kind -> name of what the DC holds
    for (const std::string& call : calls) {
        ASSERT_EQ(call.find("wrong dc"), std::string::npos) << call;
        if (call.rfind("SelectObject(", 0) == 0) {
            // 13 is the length of "SelectObject(", so this takes the name up to the first ')'. For
            // example, "SelectObject(pen1) = dc-pen" gives pen1.
            const std::string object = call.substr(13, call.find(')') - 13);
            // A "dc-" name gives the kind after its prefix; made objects are told apart by the
            // start of their name.
            const std::string kind = object.rfind("dc-", 0) == 0     ? object.substr(3)
                                     : object.rfind("pen", 0) == 0   ? "pen"
                                     : object.rfind("brush", 0) == 0 ? "brush"
                                                                     : "font";
            selected[kind] = object;
        } else if (call.rfind("DeleteObject(", 0) == 0) {
            // "DeleteObject(" is also 13 characters long.
            const std::string object = call.substr(13, call.find(')') - 13);
            for (const auto& [kind, held] : selected) {
                EXPECT_NE(held, object) << object << " deleted while selected";
            }
        }
    }
    // The paint ends by deleting its second font, so nothing made is left after the last font.
    EXPECT_EQ(calls.back(), "DeleteObject(font2)");
}

// ---- The window's paint handler -------------------------------------------------------------

decltype(&BeginPaint) real_begin_paint = nullptr;
// These are the real paint calls, set in PaintHandlerCalls::SetUp.
decltype(&EndPaint) real_end_paint = nullptr;
decltype(&GetClientRect) real_get_client_rect = nullptr;

// Points drawing_dc at the paint DC, so the canvas calls made during WM_PAINT are checked against
// it.
HDC WINAPI log_begin_paint(HWND window, PAINTSTRUCT* paint) {
    drawing_dc = real_begin_paint(window, paint);
    calls.push_back("BeginPaint");
    return drawing_dc;
}

BOOL WINAPI log_end_paint(HWND window, const PAINTSTRUCT* paint) {
    // The paint must be ended on the same DC that BeginPaint returned.
    calls.push_back(paint->hdc == drawing_dc ? "EndPaint" : "EndPaint (wrong dc)");
    return real_end_paint(window, paint);
}

// The rectangle is logged after the real call has filled it.
BOOL WINAPI log_get_client_rect(HWND window, RECT* rect) {
    const BOOL got = real_get_client_rect(window, rect);
    calls.push_back(format("GetClientRect = (%ld, %ld, %ld, %ld)", rect->left, rect->top,
                           rect->right, rect->bottom));
    return got;
}

// The sounds go into the same log as the drawing, so their place among the GDI calls shows.
class LoggingHost final : public GameHost {
  public:
    // Answers no without showing anything.
    bool confirm(const char16_t*, const char16_t*) override {
        calls.push_back("confirm");
        return false;
    }
    void play_tone(std::int32_t hz, std::int32_t ms) override {
        calls.push_back(format("play_tone(%d, %d)", static_cast<int>(hz), static_cast<int>(ms)));
    }
    void info_beep() override { calls.push_back("info_beep"); }
    void request_repaint() override { calls.push_back("request_repaint"); }
    void start_move_timer(std::int32_t) override { calls.push_back("start_move_timer"); }
    void stop_move_timer() override { calls.push_back("stop_move_timer"); }
};

Game* handler_game = nullptr; // none: the window paints nothing of the game
LoggingHost handler_host;

// Only WM_PAINT with a game set goes to paint_window. Everything else, including the first paint
// after creation, goes to default handling.
LRESULT CALLBACK handler_test_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT && handler_game != nullptr) {
        paint_window(window, *handler_game, handler_host);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

class PaintHandlerCalls : public GdiCalls {
  protected:
    void SetUp() override {
        GdiCalls::SetUp();
        ASSERT_TRUE(begin_paint_.installed() && end_paint_.installed() &&
                    get_client_rect_.installed());
        real_begin_paint = begin_paint_.original();
        real_end_paint = end_paint_.original();
        real_get_client_rect = get_client_rect_.original();
        // The lambda runs once per process, so the class is registered only in the first test.
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = handler_test_proc;
            window_class.hInstance = GetModuleHandleW(nullptr);
            window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            window_class.lpszClassName = L"QuandorPaintHandlerTest";
            return RegisterClassExW(&window_class) != 0;
        }();
        ASSERT_TRUE(registered);
        // Cleared before creation, so the first paint from UpdateWindow below draws nothing of the
        // game.
        handler_game = nullptr;
        window_ = CreateWindowExW(0, L"QuandorPaintHandlerTest", L"", WS_POPUP, 0, 0, 800, 600,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        // The first paint is done now, so the next WM_PAINT comes only from
        // paint_through_handler's InvalidateRect.
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        UpdateWindow(window_);
    }
    void TearDown() override {
        handler_game = nullptr;
        DestroyWindow(window_);
        GdiCalls::TearDown();
    }

    // The calls of one WM_PAINT of the game, and the drawing calls alone, as made on the
    // fixture's memory DC by a paint of the game as that WM_PAINT left it.
    Calls paint_through_handler(Game& game) {
        // The log and the numbering restart, so names in each capture start again at pen1.
        calls.clear();
        names.clear();
        std::memset(made, 0, sizeof made);
        handler_game = &game;
        InvalidateRect(window_, nullptr, TRUE);
        // UpdateWindow sends WM_PAINT straight to the window procedure, so the paint has run
        // before handler_game is cleared again.
        UpdateWindow(window_);
        handler_game = nullptr;
        return calls;
    }
    Calls paint_alone(const Game& game) {
        calls.clear();
        names.clear();
        std::memset(made, 0, sizeof made);
        // log_begin_paint left drawing_dc pointing at the window's paint DC, so it is set back to
        // the memory DC.
        drawing_dc = dc_;
        {
            GdiCanvas canvas(dc_);
            paint_board(canvas, game, {0, 0, 800, 600});
        }
        return calls;
    }

    HWND window_ = nullptr;

  private:
    ImportHook<decltype(&BeginPaint)> begin_paint_{"user32.dll", "BeginPaint", log_begin_paint};
    ImportHook<decltype(&EndPaint)> end_paint_{"user32.dll", "EndPaint", log_end_paint};
    ImportHook<decltype(&GetClientRect)> get_client_rect_{"user32.dll", "GetClientRect",
                                                          log_get_client_rect};
};

// BeginPaint, the client rectangle, the picture with the result check between the panel
// font and the counts, EndPaint: a finished game's fanfare sounds before its status line is
// drawn, and that line already shows the result.
TEST_F(PaintHandlerCalls, ResultCheckSoundsBetweenThePanelFontAndTheCounts) {
    const char16_t end_of_game[] = u"End of game.";
    const char16_t level_line[] = u"Level: Novice";
    const struct {
        const char* name;
        bool running;
        const char16_t* status_before;
        Calls host_calls;
        const char* status_drawn;
    } cases[] = {
        {"running", true, level_line, {}, "Level: Novice"},
        {"over",
         false,
         end_of_game,
         {"play_tone(440, 120)", "play_tone(554, 120)", "play_tone(659, 120)",
          "play_tone(880, 120)"},
         "Black wins!\\rF2 = New Game"},
    };
    // The running game adds no host calls. The finished one plays its four tones inside the paint,
    // and its status is drawn as the result rather than the text it had before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        reset_to_opening(game.board);
        game.board[0] = BLACK; // three dark discs to two light ones
        game.state.running = c.running;
        // Copies the terminator too, so the status array holds exactly this text.
        std::memcpy(game.state.status_text, c.status_before,
                    sizeof(char16_t) * (std::char_traits<char16_t>::length(c.status_before) + 1));

        const Calls painted = paint_through_handler(game);
        // The paint does not change whether the game is running.
        EXPECT_EQ(game.state.running, c.running);

        Calls expected{"BeginPaint", "GetClientRect = (0, 0, 800, 600)"};
        const Calls drawing = paint_alone(game);
        // The panel colour call marks where the result check sits. The expected log is the plain
        // paint up to and including it, then the host's calls, then the rest of the plain paint,
        // then EndPaint.
        const auto panel_colour =
            std::find(drawing.begin(), drawing.end(), std::string("SetTextColor(0x00DDDDDD)"));
        ASSERT_NE(panel_colour, drawing.end());
        expected.insert(expected.end(), drawing.begin(), panel_colour + 1);
        expected.insert(expected.end(), c.host_calls.begin(), c.host_calls.end());
        expected.insert(expected.end(), panel_colour + 1, drawing.end());
        expected.push_back("EndPaint");
        EXPECT_EQ(painted, expected);

        const std::string status =
            std::string("DrawTextW(\"") + c.status_drawn + "\", -1, (666, 222, 800, 600), 0x110)";
        // The last three calls are putting the DC's font back, deleting the panel font and
        // EndPaint. That makes the fourth call from the end the status line.
        ASSERT_GE(painted.size(), 4u);
        EXPECT_EQ(painted[painted.size() - 4], status);
    }
}

} // namespace
