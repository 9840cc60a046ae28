/*
 * Builds a single table of Install.Ini keys on first use and answers questions about it by
 * scanning it from the start. MakeKeys joins the button, label and file rows, turning the numeric
 * defaults of buttons.h into the text an ini file would hold. InstallIniKeys keeps the result, and
 * the lookups below go through it, so a key added in MakeKeys is known to them at once.
 */
#include "cdmenu/config/keys.h"

#include <array>
#include <vector>

#include "cdmenu/config/buttons.h"
#include "cdmenu/config/values.h"
#include "platform/casefold.h"

namespace {

std::string Number(std::int32_t value) { return std::to_string(value); }

// Looks a colour up backwards, by value: 0xFFFFFF gives "clWhite". A colour outside the named ones
// gives an empty string, which in a row's fallback means no default.
std::string ColourName(TColor colour) {
  for (const auto& [name, value] : ColorNames())
    if (value == colour) return std::string(name);
  return {};
}

// The font of a caption, on a button or on the bar.
void AddCaptionFont(std::vector<IniKey>& keys, std::string_view section, std::int32_t style) {
  keys.insert(keys.end(), {{section, "FontColor", IniType::Colour, ColourName(kCaptionFontColor)},
                           {section, "FontSize", IniType::Integer, Number(kCaptionFontSize)},
                           {section, "FontName", IniType::FontName, std::string(kCaptionFontName)},
                           {section, "FontStyle", IniType::FontStyle, Number(style)}});
}

// A menu button's section: the same twelve keys in each; only Top and Caption
// differ in their defaults.
void AddButton(std::vector<IniKey>& keys, const MenuButtonRow& button) {
  // The rows store this view, not a copy. It stays valid because it points at a string literal of
  // kMenuButtons, not into the temporary array MakeKeys loops over.
  std::string_view section = button.section;
  keys.insert(keys.end(), {{section, "Left", IniType::Integer, Number(kButtonLeft)},
                           {section, "Top", IniType::Integer, Number(button.defaultTop)},
                           {section, "Width", IniType::Integer, Number(kButtonWidth)},
                           {section, "Height", IniType::Integer, Number(kButtonHeight)},
                           {section, "Color", IniType::Colour, ColourName(kButtonColor)},
                           {section, "Caption", IniType::Text, std::string(section)}});
  AddCaptionFont(keys, section, kButtonFontStyle);
  keys.insert(keys.end(), {{section, "MouseColor", IniType::Colour, ""},
                           {section, "MouseFontColor", IniType::Colour, ""}});
}

void AddLabel(std::vector<IniKey>& keys, std::string_view section, std::int32_t style) {
  keys.push_back({section, "Caption", IniType::Text, ""});
  AddCaptionFont(keys, section, style);
}

std::vector<IniKey> MakeKeys() {
  std::vector<IniKey> keys;
  // Sorted by default top, the sections come out as Install (10), Nfo (35), Diz (60), Quit (85).
  for (const MenuButtonRow& button : MenuButtonsTopDown()) AddButton(keys, button);
  AddLabel(keys, "GameName", kGameNameFontStyle);
  AddLabel(keys, "Editorname", kEditorNameFontStyle);
  keys.insert(keys.end(), {{"BottomPanel", "Color", IniType::Colour, ColourName(kBarColor)},
                           {"BackgroundImage", "Image", IniType::FileName, ""},
                           {"Cursor", "Cursor", IniType::FileName, ""},
                           {"Icon", "Icon", IniType::FileName, ""},
                           {"Config", "Diz", IniType::FileName, ""},
                           {"Config", "Nfo", IniType::FileName, ""},
                           {"Config", "Rar", IniType::FileName, ""}});
  return keys;
}

} // namespace

std::span<const IniKey> InstallIniKeys() {
  // Built once and not changed afterwards, so spans of it and the pointers FindIniKey returns stay
  // valid.
  static const std::vector<IniKey> keys = MakeKeys();
  return keys;
}

const IniKey* FindIniKey(std::string_view section, std::string_view key) {
  for (const IniKey& known : InstallIniKeys())
    if (platform::EqualsIgnoringAsciiCase(known.section, section) && platform::EqualsIgnoringAsciiCase(known.key, key)) return &known;
  return nullptr;
}

bool IsIniSection(std::string_view section) {
  for (const IniKey& known : InstallIniKeys())
    if (platform::EqualsIgnoringAsciiCase(known.section, section)) return true;
  return false;
}

IniRead ReadOf(std::string_view section) {
  // The section's first row decides for the whole section, so file names must not share a section
  // with other types. Quit starts with an Integer and gives SectionList; Config starts with a
  // FileName and gives Direct.
  for (const IniKey& known : InstallIniKeys())
    if (platform::EqualsIgnoringAsciiCase(known.section, section)) return known.type == IniType::FileName ? IniRead::Direct : IniRead::SectionList;
  return IniRead::Direct;
}
