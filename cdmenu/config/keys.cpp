/*
 * Builds one table of the Install.Ini sections and keys, each with a value type and a default, and
 * answers lookups from it. The table is made on the first call of InstallIniKeys and stays
 * unchanged afterwards; the other lookups scan it from the front, ignoring ASCII case. A key added
 * in MakeKeys is therefore known to all of them at once.
 */
#include "cdmenu/config/keys.h"

#include <array>
#include <vector>

#include "cdmenu/config/values.h"
#include "platform/casefold.h"

namespace {

// A menu button's section: the same twelve keys in each; only Top and Caption
// differ in their defaults.
void AddButton(std::vector<IniKey>& keys, std::string_view section, std::string_view top) {
  // The section name doubles as the default caption, so a Quit section without a Caption key gets
  // "Quit".
  keys.insert(keys.end(), {{section, "Left", IniType::Integer, "10"},
                           {section, "Top", IniType::Integer, top},
                           {section, "Width", IniType::Integer, "70"},
                           {section, "Height", IniType::Integer, "20"},
                           {section, "Color", IniType::Colour, "clWhite"},
                           {section, "Caption", IniType::Text, section},
                           {section, "FontColor", IniType::Colour, "clBlack"},
                           {section, "FontSize", IniType::Integer, "8"},
                           {section, "FontName", IniType::FontName, "Ms sans serif"},
                           {section, "FontStyle", IniType::FontStyle, "0"},
                           {section, "MouseColor", IniType::Colour, ""},
                           {section, "MouseFontColor", IniType::Colour, ""}});
}

void AddLabel(std::vector<IniKey>& keys, std::string_view section, std::string_view style) {
  keys.insert(keys.end(), {{section, "Caption", IniType::Text, ""},
                           {section, "FontColor", IniType::Colour, "clBlack"},
                           {section, "FontSize", IniType::Integer, "8"},
                           {section, "FontName", IniType::FontName, "Ms sans serif"},
                           {section, "FontStyle", IniType::FontStyle, style}});
}

std::vector<IniKey> MakeKeys() {
  std::vector<IniKey> keys;
  // The default tops step by 25 against a default height of 20, which leaves a gap of 5: Install
  // covers 10 to 30 and Nfo starts at 35.
  AddButton(keys, "Install", "10");
  AddButton(keys, "Nfo", "35");
  AddButton(keys, "Diz", "60");
  AddButton(keys, "Quit", "85");
  AddLabel(keys, "GameName", "10");
  AddLabel(keys, "Editorname", "0");
  keys.insert(keys.end(), {{"BottomPanel", "Color", IniType::Colour, "clWhite"},
                           {"BackgroundImage", "Image", IniType::FileName, ""},
                           {"Cursor", "Cursor", IniType::FileName, ""},
                           {"Icon", "Icon", IniType::FileName, ""},
                           {"Config", "Diz", IniType::FileName, ""},
                           {"Config", "Nfo", IniType::FileName, ""},
                           {"Config", "Rar", IniType::FileName, ""}});
  return keys;
}

} // namespace

// The returned span and the pointers from FindIniKey stay valid until static destruction, because
// the vector is const and static.
std::span<const IniKey> InstallIniKeys() {
  static const std::vector<IniKey> keys = MakeKeys();
  return keys;
}

// Both names must match, since Diz and Nfo are sections as well as keys of Config: Config/Diz is
// found, Diz/Diz gives null.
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

// The section's first entry decides for the whole section, so a section must not mix FileName keys
// with other types. Config gives Direct, BottomPanel gives SectionList, and an unknown section
// falls back to Direct.
IniRead ReadOf(std::string_view section) {
  for (const IniKey& known : InstallIniKeys())
    if (platform::EqualsIgnoringAsciiCase(known.section, section)) return known.type == IniType::FileName ? IniRead::Direct : IniRead::SectionList;
  return IniRead::Direct;
}
