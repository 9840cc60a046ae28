#pragma once
// What the installer tells the player for a result code of the library: the
// message table's texts, and for the codes the table leaves unsaid a text of our
// own, so that a run that withholds success always says why. The disc checker
// quotes the same texts.
#include <string>

namespace unrar {

// For the result of opening the archive at `archivePath` (a Windows path); empty
// for success.
std::string OpenResultText(int code, const std::string& archivePath);
// For the result of reading a header or unpacking a member; empty for success and
// for the end of the archive.
std::string ExtractResultText(int code);
// True when the message table itself gives a text for that result of unpacking a
// member (a read, write or data failure, as against a code of the library's own).
bool ExtractTableHasText(int code);

}  // namespace unrar
