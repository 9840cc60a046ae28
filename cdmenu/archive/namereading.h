#pragma once
// Which code page a name that DOS or Windows stored in a code page was written in:
// the OEM code page 850 (what the archiver stores by default) or the ANSI code
// page Windows-1252 (what programs that pass names on unconverted store). Both
// readings are scored by how much they look like names people write in Western
// European languages: how likely each letter is after the one before it (counted
// from word lists of ten languages), a sign inside a word and a capital right
// after a small letter as unlikely. Windows-1252 is chosen only when it reads
// clearly better and assigns every byte; where nothing tells them apart, 850.
#include <string_view>

#include "platform/text_encoding.h"

namespace unrar {

platform::CodePage LikelyCodePage(std::string_view stored);

// How much the bytes look like a name people write when read in `page`, in
// eighths of a nat: higher is likelier, and only differences mean anything.
int NameLikeness(std::string_view stored, platform::CodePage page);

}  // namespace unrar
