#pragma once
// The menu window's four buttons and what their sections of Install.Ini fall back
// to, with the defaults the bar's two names share with them. The window builds its
// buttons from these rows, the key list (keys.h) describes the same keys from them
// and the disc checker names the buttons and tells which lies on top by them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cdmenu/config/values.h"
#include "platform/casefold.h"

struct MenuButtonRow {
  // Its section of Install.Ini, its default caption and, followed by "Button", its
  // object name in the window (QuitButton, ...).
  std::string_view section;
  std::int32_t defaultTop;
};

// In the order the window creates the buttons: where two overlap, the one created
// later lies on top.
inline constexpr std::array<MenuButtonRow, 4> kMenuButtons = {{
    {"Quit", 85},
    {"Diz", 60},
    {"Install", 10},
    {"Nfo", 35},
}};

// The same rows from the top of the window down, as a disc's Install.Ini usually
// lists them.
constexpr std::array<MenuButtonRow, 4> MenuButtonsTopDown() {
  std::array<MenuButtonRow, 4> rows = kMenuButtons;
  std::sort(rows.begin(), rows.end(), [](const MenuButtonRow& a, const MenuButtonRow& b) {
    return a.defaultTop < b.defaultTop;
  });
  return rows;
}

// The row of a section name in any ASCII letter case; null for any other name.
inline const MenuButtonRow* FindMenuButton(std::string_view section) {
  for (const MenuButtonRow& row : kMenuButtons)
    if (platform::EqualsIgnoringAsciiCase(row.section, section)) return &row;
  return nullptr;
}

inline std::string MenuButtonObjectName(std::string_view section) { return std::string(section) + "Button"; }

// What every button falls back to besides its Top and Caption.
inline constexpr std::int32_t kButtonLeft = 10;
inline constexpr std::int32_t kButtonWidth = 70;
inline constexpr std::int32_t kButtonHeight = 20;
inline constexpr TColor kButtonColor = clWhite;
inline constexpr std::int32_t kButtonFontStyle = 0;

// The caption's font, on a button and on the bar's two names.
inline constexpr TColor kCaptionFontColor = clBlack;
inline constexpr std::int32_t kCaptionFontSize = 8;
inline constexpr std::string_view kCaptionFontName = "Ms sans serif";

// The bar and its two names (sections GameName and Editorname).
inline constexpr TColor kBarColor = clWhite;
inline constexpr std::int32_t kGameNameFontStyle = 10;   // bold
inline constexpr std::int32_t kEditorNameFontStyle = 0;  // regular
