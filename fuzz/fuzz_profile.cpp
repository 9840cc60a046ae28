// Install.Ini bytes through every read the menu makes: the section value lists of
// the buttons and the bar, the typed readers over them, and the direct key reads;
// then the scan a disc checker reports from, which must tell what the readers give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "cdmenu/config/values.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  static const char* const sections[] = {"Install", "Nfo", "Diz", "Quit", "GameName", "Editorname", "BottomPanel"};
  for (const char* section : sections) {
    TStringList list;
    for (auto& [name, value] : platform::ProfileSection(bytes, section)) {
      if (value.empty()) list.Remove(name);
      else list.Set(name, value);
    }
    for (const char* key : {"Left", "Top", "Width", "Height", "FontSize", "FontStyle"}) GetIntValue(list, key, 0);
    for (const char* key : {"Color", "FontColor", "MouseColor", "MouseFontColor"}) GetColorValue(list, key, 0);
    GetStrValue(list, "Caption", section);
    GetStrValue(list, "FontName", "Ms sans serif");
  }
  static const char* const direct[][2] = {{"BackgroundImage", "Image"}, {"Cursor", "Cursor"}, {"Icon", "Icon"},
                                          {"Config", "Diz"}, {"Config", "Nfo"}, {"Config", "Rar"}};
  for (const auto& [section, key] : direct) {
    std::string value = platform::ProfileString(bytes, section, key, "");
    if (value.size() > 1023 * 4) __builtin_trap();  // 1023 characters at most
  }
  platform::ProfileScan scan = platform::ScanProfile(bytes);
  for (const auto& section : scan.sections) {
    std::string name = scan.Decode(section.name);
    bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (section.firstLine != 0 || !ascii) continue;  // the readers are asked for ASCII names
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& entry : section.entries)
      if (entry.inKeyList) seen.emplace_back(scan.Decode(entry.key), scan.Value(entry));
    if (seen != platform::ProfileSection(bytes, name)) __builtin_trap();
  }
  return 0;
}
