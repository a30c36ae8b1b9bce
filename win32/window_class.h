// The name of the game window's class: the game registers it, and installation and
// uninstallation find running games by it.
#pragma once

inline constexpr char WINDOW_CLASS_NAME[] = "QuandorCls";
inline constexpr wchar_t WINDOW_CLASS_NAME_W[] = L"QuandorCls";
