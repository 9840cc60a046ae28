// The sample disc checks clean; each broken disc below (the sample with one thing
// broken) brings exactly the finding it should, and no other warning or error
// than the ones it names.
#include <algorithm>
#include <functional>
#include <QImage>

#include "discfixture.h"

using namespace testing_support;
using disccheck::Finding;
using disccheck::Severity;

namespace {

// The sample's Install.Ini as Notepad saves "Unicode": UTF-16LE with its mark.
bool SaveAsUtf16(DiscFixture& disc) {
  // There is no text to look for here, so this change applies to whatever the sample holds and
  // reports success.
  disc.WriteIni(Utf16(disc.Ini()));
  return true;
}

// A stored archive with one byte of a member's data changed.
bool CorruptMember(DiscFixture& disc) {
  // A stored member lies in the archive uncompressed, so its text can be found in the raw bytes.
  std::string bytes = ReadFile(DataDir() / "rar" / "stored.rar");
  auto at = bytes.find("Welcome to the game.");
  // Without the sentence there is nothing to damage. False makes the row fail as one that could
  // not be broken.
  if (at == std::string::npos) return false;
  // Changing W to w keeps the length, so headers and sizes still agree and only the member's
  // checksum is wrong.
  bytes[at] = 'w';
  disc.Write("GAME.RAR", bytes);
  return true;
}

// Replaces the single archive by the given volumes and points Install.Ini at one of them. Callers
// leave a part out for a missing volume, or name a later part as the first.
bool UseVolumeSet(DiscFixture& disc, std::initializer_list<const char*> parts, const char* first) {
  // The old archive goes, so that the disc holds no archive besides the set.
  disc.Remove("GAME.RAR");
  for (const char* part : parts) disc.Copy(DataDir() / "rar" / part, part);
  // The result of the edit is the result of the whole change: if the sample no longer names
  // GAME.RAR this way, the row is reported as not applicable.
  return disc.EditIni("Rar=GAME.RAR", std::string("Rar=") + first);
}

// Fills a section with enough keys to push the next one out of the menu's key list. Each name has
// nine characters and takes ten bytes with its terminator, so 820 names need 8200 bytes, more than
// the 8192 that the finding speaks of.
std::string KeyListPadding() {
  std::string pad;
  // Counting from 100000 keeps every number at six digits, so all names are equally long. They
  // also differ from each other, so none is a repeated key.
  for (int i = 0; i < 820; ++i) pad += "pad" + std::to_string(100000 + i) + "=1\n";
  return pad;
}

// One way to break the sample, and what the checker must say about it. EachBringsItsFinding runs
// the rows one by one, each on a disc of its own.
struct Row {
  const char* name;
  // Returns false when the sample no longer contains what is to be changed. The test then fails
  // the row without checking the disc.
  std::function<bool(DiscFixture&)> breakIt;
  const char* rule;
  // Also decides the exit status expected for the whole disc, and whether the finding must be the
  // only one of its rule.
  Severity severity;
  std::string text;                   // part of the finding's line
  // Only warnings and errors need listing, since notes from other rules are ignored. None may be
  // graver than the row's own severity, or the expected exit status no longer fits.
  std::vector<std::string> also = {}; // other rules the break brings with it
  // Left empty, the check runs with its default options. A row that sets it without side findings
  // passes {} for the member before it.
  std::function<void(disccheck::CheckOptions&)> ask = {};  // what the author asks of the check
};

// The sample's Install.Ini in UTF-16 without a byte-order mark, in either order.
bool SaveAsUtf16WithoutMark(DiscFixture& disc, bool bigEndian) {
  // Each byte is widened with a zero byte, which is right UTF-16 as long as the text is plain
  // ASCII.
  std::string utf16;
  // The letter A becomes 00 41 in big-endian order and 41 00 otherwise. The braces matter: with
  // parentheses, the zero would be taken as a count and give an empty string.
  for (char c : disc.Ini()) utf16 += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  disc.WriteIni(utf16);
  return true;
}

// The sample's archive cut inside the data of its largest member.
bool CutInsideMember(DiscFixture& disc) {
  std::string bytes = ReadFile(disc.Folder() / "GAME.RAR");
  // The cut at 100000 has to fall inside the largest member's data. A much smaller archive would
  // be cut elsewhere or not at all, so the change is refused.
  if (bytes.size() < 150000) return false;
  // Only the first 100000 bytes are written back. Everything after them, the archive's end
  // included, is lost.
  disc.Write("GAME.RAR", bytes.substr(0, 100000));
  return true;
}

// The sample's archive as a volume set whose last volume is cut inside the member
// that spans the set.
bool CutInsideMemberOfLastVolume(DiscFixture& disc) {
  // The whole set has to be in place before its last volume is cut, and a failed edit of
  // Install.Ini ends the change here.
  if (!UseVolumeSet(disc, {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, "set.part1.rar")) return false;
  // The volume keeps its beginning and stays on the disc, so the checker meets a cut member and
  // not a missing volume.
  disc.Write("set.part3.rar", ReadFile(disc.Folder() / "set.part3.rar").substr(0, 50000));
  return true;
}

// The sample picture saved as a PNG under its JPEG name.
bool PngAsJpeg(DiscFixture& disc) {
  // The picture is fully decoded into memory here, so the same path can be written over in the
  // next statement.
  QImage picture(QString::fromStdString((disc.Folder() / "background.jpg").string()));
  // The format is given because Qt would otherwise choose it from the .jpg suffix and write a JPEG
  // again. A picture that did not load counts as a changed sample.
  return !picture.isNull() && picture.save(QString::fromStdString((disc.Folder() / "background.jpg").string()), "PNG");
}

const Row kRows[] = {
    // Install.Ini
    {"Install.Ini saved as UTF-16", SaveAsUtf16, "encoding", Severity::Note,
     "Install.Ini: UTF-16 text (little-endian, with a byte-order mark)"},
    {"Install.Ini in UTF-16 without a byte-order mark", [](DiscFixture& d) { return SaveAsUtf16WithoutMark(d, false); },
     "utf16-without-mark", Severity::Error,
     "Install.Ini: UTF-16 without a byte-order mark: the menu reads nothing from it; save it with a BOM, or as ANSI "
     "or UTF-8",
     {"no-archive"}},
    {"Install.Ini in big-endian UTF-16 without a byte-order mark",
     [](DiscFixture& d) { return SaveAsUtf16WithoutMark(d, true); }, "utf16-without-mark", Severity::Error,
     "Install.Ini: UTF-16 without a byte-order mark", {"no-archive"}},
    {"UTF-8 that breaks off",
     [](DiscFixture& d) {
       // The first edit adds two valid UTF-8 characters, and the second puts a lone E9 byte
       // further down, which is not UTF-8. The checker must report the later line and count the
       // two before it. The literal is split before "e" because that letter would otherwise be
       // read as one more hexadecimal digit of the escape.
       return d.EditIni("Caption=Durmask: The Lost Pass", "Caption=Durmask: Gr\xC3\xBC\xC3\x9F" "e") &&
              d.EditIni("Caption=Northwind Interactive", "Caption=Northwind \xE9");
     },
     "mixed-encoding", Severity::Warning, "Install.Ini:66: not UTF-8 from this line on, though 2 UTF-8 characters"},
    {"misspelt key", [](DiscFixture& d) { return d.EditIni("[Install]\n", "[Install]\nFontColour=clRed\n"); },
     "unknown-key", Severity::Warning, "Install.Ini:3: [Install] FontColour: unknown key (did you mean FontColor?)"},
    {"misspelt section", [](DiscFixture& d) { return d.EditIni("[Quit]", "[Qiut]"); }, "unknown-section",
     Severity::Warning, "[Qiut]: unknown section (did you mean Quit?)"},
    {"key of another section", [](DiscFixture& d) { return d.EditIni("[Config]\n", "[Config]\nImage=x.jpg\n"); },
     "unknown-key", Severity::Warning, "[Config] Image: unknown key (it belongs in [BackgroundImage])"},
    {"keys past the key list",
     [](DiscFixture& d) { return d.EditIni("MouseColor=clMaroon", KeyListPadding() + "MouseColor=clMaroon"); },
     "past-key-list", Severity::Warning,
     "[Quit] MouseColor: past the 8192-byte key list of its section: the menu does not see it; the button keeps "
     "its colour under the pointer",
     {"unknown-key", "more"}},
    {"value past 1023 characters",
     [](DiscFixture& d) { return d.EditIni("[Install]\nLeft=24", "[Install]\nLeft=" + std::string(1100, '0') + "24"); },
     "value-cut", Severity::Warning, "[Install] Left: value of 1102 characters: the menu reads only the first 1023"},
    {"long value quoted cut, with its length",
     [](DiscFixture& d) { return d.EditIni("Top=150", "Top=" + std::string(60, '1') + "x"); }, "not-an-integer",
     Severity::Warning,
     "Install.Ini:4: [Install] Top: not an integer (\"" + std::string(40, '1') + "...\" (61 characters)): the menu "
     "uses the default 10"},
    {"integer written the web's way", [](DiscFixture& d) { return d.EditIni("Left=24", "Left=#18"); },
     "not-an-integer", Severity::Warning,
     "[Install] Left: not an integer (\"#18\") (hexadecimal is written with \"$\": did you mean $18?)"},
    {"colour written the web's way", [](DiscFixture& d) { return d.EditIni("MouseColor=clPurple", "MouseColor=#800080"); },
     "not-a-colour", Severity::Warning,
     "[Install] MouseColor: not one of the sixteen colours: \"#800080\" (a colour as the web writes it; only the "
     "sixteen names are accepted: did you mean clPurple?)"},
    {"no-break space after a colour",
     [](DiscFixture& d) { return d.EditIni("Color=clBlack", "Color=clBlack\xC2\xA0"); }, "not-a-colour", Severity::Warning,
     "(a no-break space, U+00A0, follows \"clBlack\": remove it); the menu uses the default clWhite"},
    {"not an integer", [](DiscFixture& d) { return d.EditIni("Top=150", "Top=150px"); }, "not-an-integer",
     Severity::Warning, "[Install] Top: not an integer (\"150px\"): the menu uses the default 10"},
    {"integer out of range", [](DiscFixture& d) { return d.EditIni("Top=184", "Top=2147483648"); },
     "not-an-integer", Severity::Warning, "[Nfo] Top: out of range"},
    {"colour without its prefix",
     [](DiscFixture& d) { return d.EditIni("[BottomPanel]\nColor=clSilver", "[BottomPanel]\nColor=Silver"); },
     "not-a-colour", Severity::Warning,
     "[BottomPanel] Color: not one of the sixteen colours: \"Silver\" (did you mean clSilver?); the menu uses the "
     "default clWhite"},
    {"empty colour", [](DiscFixture& d) { return d.EditIni("[BottomPanel]\nColor=clSilver", "[BottomPanel]\nColor="); },
     "empty-value",
     Severity::Warning, "[BottomPanel] Color: empty value: the menu uses the default clWhite"},
    {"font style that sets nothing", [](DiscFixture& d) { return d.EditIni("FontStyle=11", "FontStyle=2"); },
     "no-style", Severity::Warning, "[Quit] FontStyle: 2 sets no style"},
    {"repeated key", [](DiscFixture& d) { return d.EditIni("Top=150\n", "Top=150\nTop=10\n"); }, "repeated-key",
     Severity::Warning, "Install.Ini:5: [Install] Top: repeated key: the one at line 4 counts"},
    {"repeated section", [](DiscFixture& d) { return d.EditIni("[Icon]", "[Install]\nTop=10\n[Icon]"); },
     "repeated-section", Severity::Warning,
     "[Install]: repeated section: the one at line 2 counts; this one and its 1 key are ignored"},
    {"font not installed",
     [](DiscFixture& d) { return d.EditIni("Caption=Read Me\nFontColor=clSilver\nFontSize=10\nFontName=DejaVu Serif",
                                           "Caption=Read Me\nFontColor=clSilver\nFontSize=10\nFontName=No Such Face"); },
     "font-missing", Severity::Note,
     "[Nfo] FontName: the font \"No Such Face\" is not installed here; where it is missing the menu takes "
     "\"Liberation Sans\""},
    {"font not installed, at the design's size",
     [](DiscFixture& d) { return d.EditIni("Caption=Read Me\nFontColor=clSilver\nFontSize=10\nFontName=DejaVu Serif",
                                           "Caption=Read Me\nFontColor=clSilver\nFontSize=8\nFontName=No Such Face"); },
     "font-missing", Severity::Note,
     "[Nfo] FontName: the font \"No Such Face\" is not installed here; where it is missing the menu takes "
     "\"MS Sans Serif\""},
    {"line without an equals sign", [](DiscFixture& d) { return d.EditIni("[Icon]\n", "[Icon]\nIcon disc.ico\n"); },
     "stray-line", Severity::Warning, "neither a section, a key nor a comment: ignored"},
    {"no Install.Ini", [](DiscFixture& d) { d.Remove("Install.Ini"); return true; }, "no-install-ini",
     Severity::Error, "Install.Ini: not on the disc", {"no-archive"}},
    // Layout
    {"button outside the window", [](DiscFixture& d) { return d.EditIni("Left=24\nTop=252", "Left=600\nTop=252"); },
     "button-outside", Severity::Error,
     "Install.Ini:45: [Quit] Left: the button (120 x 26 at 600, 252) lies outside the 509 x 479 window"},
    {"button partly outside", [](DiscFixture& d) { return d.EditIni("Left=24\nTop=252", "Left=450\nTop=252"); },
     "button-partly-outside", Severity::Warning,
     "Install.Ini:45: [Quit] Left: the button (120 x 26 at 450, 252) reaches outside"},
    {"button on the bar", [](DiscFixture& d) { return d.EditIni("Top=252", "Top=450"); }, "button-on-bar",
     Severity::Warning,
     "Install.Ini:46: [Quit] Top: the button (120 x 26 at 24, 450) covers part of the bottom bar, which starts at y "
     "462"},
    {"buttons overlap", [](DiscFixture& d) { return d.EditIni("Top=184", "Top=160"); }, "buttons-overlap",
     Severity::Warning, "Install.Ini:4: [Install] Top: the button overlaps the Nfo button (120 x 26 at 24, 160); Nfo lies on top"},
    {"caption wider than its button",
     [](DiscFixture& d) { return d.EditIni("Caption=Read Me", "Caption=Read me before you install the game"); },
     "caption-too-wide", Severity::Warning, "[Nfo] Caption: the caption \"Read me before you install the game\" is"},
    {"labels overlap",
     [](DiscFixture& d) {
       // The publisher's name keeps its right edge and grows to the left, so a long enough one
       // runs into the game's name at the other end of the bar.
       return d.EditIni("Caption=Northwind Interactive",
                        "Caption=Northwind Interactive Entertainment, Publishing and Distribution of Games Worldwide");
     },
     "labels-overlap", Severity::Warning, "[GameName] Caption: the game's name and the publisher's name overlap by"},
    {"button without height", [](DiscFixture& d) { return d.EditIni("Height=26", "Height=0"); }, "button-invisible",
     Severity::Error, "Install.Ini:6: [Install] Height: the button is 120 x 0: the player cannot see it"},
    {"caption in its button's colour", [](DiscFixture& d) { return d.EditIni("FontColor=clSilver", "FontColor=clBlack"); },
     "caption-invisible", Severity::Warning,
     "Install.Ini:9: [Install] FontColor: the caption \"Install\" has its button's colour, clBlack: the player cannot "
     "see it"},
    {"caption in its button's colour under the pointer",
     [](DiscFixture& d) { return d.EditIni("MouseFontColor=clYellow", "MouseFontColor=clPurple"); },
     "caption-invisible", Severity::Warning,
     "Install.Ini:14: [Install] MouseFontColor: under the pointer the caption \"Install\" has its button's colour, "
     "clPurple"},
    {"label in the bar's colour", [](DiscFixture& d) { return d.EditIni("FontColor=clNavy", "FontColor=clSilver"); },
     "caption-invisible", Severity::Warning,
     "[GameName] FontColor: the label \"Durmask: The Lost Pass\" has the bar's colour, clSilver"},
    {"window larger than the screen", [](DiscFixture&) { return true; }, "window-too-large", Severity::Warning,
     "Install.Ini:76: [BackgroundImage] Image: the window is 509 x 479, larger than a 400 x 300 screen: it opens at "
     "the screen's top left corner and the bottom bar lies out of sight",
     {}, [](disccheck::CheckOptions& o) { o.screen = {400, 300}; }},
    {"window larger than the screen, buttons out of sight", [](DiscFixture&) { return true; }, "window-too-large",
     Severity::Warning,
     "the bottom bar, the Diz button and the Quit button lie out of sight, and the Install button and the Nfo button "
     "lie partly out of sight",
     {}, [](disccheck::CheckOptions& o) { o.screen = {100, 200}; }},
    // Files
    {"picture missing", [](DiscFixture& d) { d.Remove("background.jpg"); return true; }, "file-missing",
     Severity::Error,
     "[BackgroundImage] Image: \"background.jpg\" is not on the disc: at start the menu shows \"Cannot open file "
     "D:\\background.jpg.\""},
    {"picture slow to decode", [](DiscFixture&) { return true; }, "picture-slow", Severity::Warning,
     "background.jpg: [BackgroundImage] Image: decoding it as the menu does takes longer than 1 ms on this machine: "
     "the player sees nothing of the menu until it is done",
     {}, [](disccheck::CheckOptions& o) { o.decodeLimitMs = 1; }},
    {"picture saved as CMYK", [](DiscFixture& d) { d.Copy(DataDir() / "jpeg" / "cmyk.jpg", "background.jpg"); return true; },
     "picture-flaw", Severity::Error, "(saved as CMYK; save it as RGB): at start the menu shows"},
    {"PNG named .jpg", PngAsJpeg, "picture-flaw", Severity::Error,
     "Not a JPEG file: starts with 0x89 0x50 (this is a PNG picture; save it as JPEG)"},
    {"picture with a flaw other decoders forgive",
     [](DiscFixture& d) { d.Copy(DataDir() / "jpeg" / "truncated.jpg", "background.jpg"); return true; },
     "picture-flaw", Severity::Error,
     "background.jpg: [BackgroundImage] Image: Premature end of JPEG file: the menu's decoder stops at the first "
     "warning"},
    {"picture named in another letter case",
     [](DiscFixture& d) { return d.EditIni("Image=background.jpg", "Image=Background.JPG"); }, "file-case",
     Severity::Warning, "written \"Background.JPG\", on the disc \"background.jpg\""},
    {"picture named with a trailing dot",
     [](DiscFixture& d) { return d.EditIni("Image=background.jpg", "Image=background.jpg."); }, "file-case",
     Severity::Warning, "found only because Windows names ignore letter case and trailing dots and blanks"},
    {"Install.Ini in capitals",
     [](DiscFixture& d) {
       // The text must be read before the file is removed, because it is written back unchanged
       // under the other name.
       std::string ini = d.Ini();
       // On a file system that tells letter case apart, both files would otherwise lie side by
       // side and the exact name would still be found.
       d.Remove("Install.Ini");
       d.Write("INSTALL.INI", ini);
       return true;
     },
     "file-case", Severity::Note, "INSTALL.INI: the menu asks for \"Install.Ini\" and finds this file"},
    {"cursor the menu cannot read", [](DiscFixture& d) { d.Write("spinner.ani", "not a cursor"); return true; },
     "cursor-unreadable", Severity::Warning, "spinner.ani: [Cursor] Cursor: not a cursor the menu can read"},
    {"an icon file under a cursor's name, as ImageMagick writes one",
     [](DiscFixture& d) { d.Copy(d.Folder() / "disc.ico", "spinner.ani"); return true; }, "cursor-is-icon",
     Severity::Note, "spinner.ani: [Cursor] Cursor: an icon file, not a cursor file (ImageMagick's convert"},
    {"icon the menu cannot read", [](DiscFixture& d) { d.Write("disc.ico", "not an icon"); return true; },
     "icon-unreadable", Severity::Error, "disc.ico: [Icon] Icon: not an icon the menu can read"},
    {"text file missing", [](DiscFixture& d) { d.Remove("DURMASK.NFO"); return true; }, "file-missing",
     Severity::Error, "[Config] Nfo: \"DURMASK.NFO\" is not on the disc: the text editor opens and cannot find"},
    {"no archive named", [](DiscFixture& d) { return d.EditIni("Rar=GAME.RAR", ""); }, "no-archive",
     Severity::Error, "[Config] Rar: no archive named: Install reports \"Can't find file to extract.\""},
    // Archive
    {"volume missing",
     [](DiscFixture& d) { return UseVolumeSet(d, {"set.part1.rar", "set.part3.rar"}, "set.part1.rar"); },
     "volume-missing", Severity::Error,
     "set.part2.rar: this volume of the set is missing: Install stops with \"Can't find file D:\\set.part2.rar. "
     "Process stopped...\" and then \"Volume open error\"; the files unpacked before it stay in the install folder, "
     "and set.part3.rar is never read"},
    {"last volume missing",
     [](DiscFixture& d) { return UseVolumeSet(d, {"set.part1.rar", "set.part2.rar"}, "set.part1.rar"); },
     "volume-missing", Severity::Error,
     "set.part3.rar: this volume of the set is missing: Install stops with \"Can't find file D:\\set.part3.rar. "
     "Process stopped...\" and then \"Volume open error\"; the files unpacked before it stay in the install folder"},
    {"volume left over",
     [](DiscFixture& d) {
       // A copy of the third part under the name of a fourth. Its name fits the set, but the set
       // ends with part 3, so nothing leads the library on to it.
       d.Copy(DataDir() / "rar" / "set.part3.rar", "set.part4.rar");
       // All three real volumes are present and the first one is named, so the extra file is the
       // only thing wrong.
       return UseVolumeSet(d, {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, "set.part1.rar");
     },
     "volume-unread", Severity::Warning, "set.part4.rar: looks like a volume of the set but the library never reads it"},
    {"not the first volume",
     [](DiscFixture& d) {
       // The set is complete and only the name in Install.Ini is wrong. Starting in the middle has
       // consequences of its own, so this row lets two more rules speak.
       return UseVolumeSet(d, {"set.part1.rar", "set.part2.rar", "set.part3.rar"}, "set.part2.rar");
     },
     "not-first-volume", Severity::Error, "set.part2.rar: not the first volume of its set", {"volume-unread", "member-fails"}},
    {"encrypted member",
     [](DiscFixture& d) { d.Copy(DataDir() / "rar-locked" / "locked-data.rar", "GAME.RAR"); return true; }, "encrypted",
     Severity::Error,
     "GAME.RAR: DATA/SECRET.TXT: encrypted: the menu has no password to give, so Install stops at this member with "
     "\"Archive is encrypted; a password is needed\""},
    {"encrypted headers",
     [](DiscFixture& d) { d.Copy(DataDir() / "rar-locked" / "locked-headers.rar", "GAME.RAR"); return true; },
     "headers-unreadable", Severity::Error,
     "GAME.RAR: the member list cannot be read (code 22, encrypted): Install unpacks nothing and stops with "
     "\"Archive is encrypted; a password is needed\""},
    {"archive cut short",
     [](DiscFixture& d) { d.Copy(DataDir() / "rar4" / "cut-member.rar", "GAME.RAR"); return true; }, "cut-short",
     Severity::Error,
     "GAME.RAR: cut short, its end is missing: Install unpacks what is there and stops with \"Unexpected end of "
     "archive\""},
    {"names in a DOS code page",
     [](DiscFixture& d) { d.Copy(DataDir() / "rar4" / "names-oem-dos.rar", "GAME.RAR"); return true; },
     "name-code-page", Severity::Warning,
     "GAME.RAR: \u00c5sa/\u00e4rlig \u00f6l.txt: the name is stored in a code page, not as Unicode: Install writes "
     "it in the install folder as \"\u00c5sa\\\u00e4rlig \u00f6l.txt\""},
    {"names in the Windows code page",
     [](DiscFixture& d) { d.Copy(DataDir() / "rar4" / "names-ansi-words.rar", "GAME.RAR"); return true; },
     "name-code-page", Severity::Warning,
     "GAME.RAR: \u0152uvre.txt: the name is stored in a code page, not as Unicode: Install writes it in the "
     "install folder as \"\u0152uvre.txt\""},
    {"archive cut inside a member", CutInsideMember, "cut-short", Severity::Error,
     "GAME.RAR: the archive is cut short inside DATA/SOUND/INTRO.WAV: Install unpacks the members before it and "
     "stops there with \"CRC error\""},
    {"volume set cut inside a member", CutInsideMemberOfLastVolume, "cut-short", Severity::Error,
     "set.part3.rar: the archive is cut short inside DATA/MOVIE.BIN: Install unpacks the members before it and "
     "stops there with \"CRC error\""},
    {"member with a CRC error", CorruptMember, "member-fails", Severity::Error,
     "GAME.RAR: README.TXT: fails its test (code 12): Install stops here with \"CRC error\""},
    {"not an archive", [](DiscFixture& d) { d.Write("GAME.RAR", "not an archive"); return true; }, "archive-open",
     Severity::Error, "GAME.RAR: Install cannot open it and shows \"D:\\GAME.RAR is not RAR archive\""},
    // Launcher
    {"Data without the game", [](DiscFixture& d) { d.Remove("Data/Durmask.exe"); return true; }, "no-game",
     Severity::Error, "Data\\Durmask.exe: not on the disc: dxcheck starts no game"},
    {"Data without the DirectX setup", [](DiscFixture& d) { d.Remove("Data/DXSETUP.EXE"); return true; },
     "no-setup", Severity::Warning, "Data\\DXSETUP.EXE: not on the disc"},
    {"dxcheck without Data",
     [](DiscFixture& d) {
       // Removing the folder alone is the next row, which brings only a note. The launcher file
       // written below is what turns the missing folder into an error.
       d.Remove("Data");
       // Any content will do, as the row depends on a file of this name being there.
       d.Write("dxcheck", "launcher");
       return true;
     },
     "no-data-folder", Severity::Error, "Data: no Data folder"},
    {"neither dxcheck nor Data", [](DiscFixture& d) { d.Remove("Data"); return true; }, "no-launcher", Severity::Note,
     "neither dxcheck nor a Data folder is on the disc: the launcher is not used"},
};

// The exit status expected from a disc whose gravest finding has this severity: 2 for an error, 1
// for a warning, 0 for a note.
int StatusOf(Severity severity) { return severity == Severity::Error ? 2 : severity == Severity::Warning ? 1 : 0; }

// The sample checks clean, and so does the sample with what the menu handles as
// the author meant it.
TEST(BrokenDiscs, SampleDiscChecksClean) {
  // Changes that must stay without a warning or an error. The second row guards against measuring
  // a caption as it is written: at 132 pixels it would seem too wide for the 118 available, while
  // the 97 that are drawn fit.
  struct Clean {
    const char* name;
    // Follows the same rule as breakIt above: false means that the sample no longer holds the text
    // to change.
    std::function<bool(DiscFixture&)> change;
  } rows[] = {
      {"the sample disc", [](DiscFixture&) { return true; }},
      // 132 pixels written out, 97 as drawn, in the button's 118.
      {"a caption that fits as the menu draws it: & marks a letter, && is one &",
       [](DiscFixture& d) { return d.EditIni("Caption=Install", "Caption=&Tips && &Tricks"); }},
  };
  for (const Clean& row : rows) {
    // A new fixture for each row keeps one row's change out of the next.
    DiscFixture disc;
    // ASSERT ends the test at the first row that cannot be applied, unlike the loop over the
    // broken discs, which goes on with the next row.
    ASSERT_TRUE(row.change(disc)) << row.name << ": the sample disc changed";
    auto result = disc.Check();
    // The error is separate from the findings, so it is checked by itself: an empty list of
    // findings would say little if the check had not run through.
    EXPECT_EQ(result.error, "") << row.name;
    // Status 0 still allows notes. The findings are printed on failure, as the number alone does
    // not tell which rule spoke.
    EXPECT_EQ(disccheck::ExitStatus(result.findings), 0) << row.name << "\n" << Listed(result.findings);
    // The sample is a whole disc: the launcher finds its game and its setup.
    EXPECT_TRUE(std::any_of(result.findings.begin(), result.findings.end(),
                            [](const Finding& f) { return f.rule == "launcher"; }))
        << row.name << "\n" << Listed(result.findings);
  }
}

// Checks four things for each row: the expected finding is there, it comes once where that is
// required, no other rule warns, and the exit status fits. All of them use EXPECT, so one run
// shows every row that fails.
TEST(BrokenDiscs, EachBringsItsFinding) {
  for (const Row& row : kRows) {
    // Each row starts from the untouched sample, so the order of the rows does not matter.
    DiscFixture disc;
    // Without this check, a change that did not take hold would show up as a missing finding and
    // point at the checker instead of the sample.
    if (!row.breakIt(disc)) {
      ADD_FAILURE() << row.name << ": the sample disc changed; the row cannot break it";
      // Only this row is given up; the rest of the table still runs.
      continue;
    }
    disccheck::CheckOptions options;
    // An empty std::function throws when called, so rows without special options must skip the
    // call. The rows that use it set a small screen, such as 400 x 300, or a decoding limit of 1
    // ms.
    if (row.ask) row.ask(options);
    auto result = disc.Check(options);
    EXPECT_EQ(result.error, "") << row.name;
    // Rule, severity and text are asked for together, so the right words under the wrong rule do
    // not pass. The text need only be part of the line, which lets a row leave out measured widths
    // and similar details.
    EXPECT_TRUE(HasFinding(result.findings, row.rule, row.severity, row.text))
        << row.name << ": expected " << row.rule << " \"" << row.text << "\" in\n" << Listed(result.findings);
    // One fault, one warning or error (a missing volume is not told again for each
    // volume after it), but for the rules that tell each key or member they find.
    const std::vector<std::string> eachItemTold = {"unknown-key", "past-key-list", "encrypted", "name-code-page"};
    // Notes are exempt from the count, since they do not affect the exit status. The listed rules
    // are exempt because one change can touch many items: the padding alone adds 820 unknown keys.
    if (row.severity != Severity::Note &&
        std::find(eachItemTold.begin(), eachItemTold.end(), row.rule) == eachItemTold.end()) {
      // Counts only findings with both the row's rule and its severity. With set.part2.rar
      // missing, for example, there must be one volume-missing error, although set.part3.rar is
      // never reached either.
      EXPECT_EQ(std::count_if(result.findings.begin(), result.findings.end(),
                              [&](const Finding& f) { return f.rule == row.rule && f.severity == row.severity; }),
                1)
          << row.name << "\n" << Listed(result.findings);
    }
    // Collects what the row did not announce. Findings of the row's own rule are left out whatever
    // their severity; the exit status below still shows one that is graver than expected.
    std::vector<Finding> others;
    for (const Finding& f : result.findings)
      if (f.severity != Severity::Note && f.rule != row.rule &&
          std::find(row.also.begin(), row.also.end(), f.rule) == row.also.end())
        others.push_back(f);
    // An unexpected finding means either that the change broke more than intended or that a rule
    // speaks too often. If it truly belongs to the change, its rule goes into the row's also list.
    EXPECT_TRUE(others.empty()) << row.name << ": unexpected\n" << Listed(others);
    // This looks at all findings together, so a row that expects a note also proves that the disc
    // as a whole still exits with 0.
    EXPECT_EQ(disccheck::ExitStatus(result.findings), StatusOf(row.severity)) << row.name;
  }
}

} // namespace
