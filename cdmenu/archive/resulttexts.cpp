/*
 * Turns result codes into messages in two layers. TableExtractText answers null for codes it does
 * not know, and FailureText fills those in, so it always yields a text. The public functions
 * handle success before they reach it, giving an empty string for Success and EndArchive.
 */
#include "cdmenu/archive/resulttexts.h"

#include "cdmenu/archive/unrararchive.h"

namespace unrar {

namespace {

// The message table's texts for results of unpacking a member.
const char* TableExtractText(int code) {
  switch (code) {
  case BadData: return "CRC error";
  case BadArchive: return "Bad volume";
  case UnknownFormat: return "Unknown archive format";
  case OpenError: return "Volume open error";
  case CreateError: return "File create error";
  case CloseError: return "File close error";
  case ReadError: return "Read error";
  case WriteError: return "Write error";
  default: return nullptr;
  }
}

// The text for any failure code: the table's, else one of our own.
std::string FailureText(int code) {
  // Codes 12 to 19 return here, so the switch below sees only the others.
  if (const char* text = TableExtractText(code)) return text;
  switch (code) {
  case NoMemory: return "Not enough memory";
  case SmallBuffer: return "Buffer too small";
  case Unknown: return "Unknown error";
  case MissingPassword: return "Archive is encrypted; a password is needed";
  case UnresolvedReference: return "A file reference in the archive cannot be resolved";
  case BadPassword: return "Archive is encrypted; its password is not known";
  case LargeDictionary: return "Archive needs a dictionary larger than allowed";
  // Keeps the number of a code with no case: 99 gives "Unknown error (99)".
  default: return "Unknown error (" + std::to_string(code) + ")";
  }
}

bool IsFailure(int code) { return code != Success && code != EndArchive; }

}  // namespace

std::string OpenResultText(int code, const std::string& archivePath) {
  switch (code) {
  case Success:
  case EndArchive: return {};
  case NoMemory: return "Not enough memory";
  // This and the next two cases name the path; without them FailureText would give the member
  // wording, here "CRC error".
  case BadData: return "Archive " + archivePath + " has header broken";
  case BadArchive: return archivePath + " is not RAR archive";
  case OpenError: return "Cannot open " + archivePath;
  default: return FailureText(code);
  }
}

std::string ExtractResultText(int code) { return IsFailure(code) ? FailureText(code) : std::string(); }

// Also false for success and for codes worded only in FailureText, such as NoMemory.
bool ExtractTableHasText(int code) { return TableExtractText(code) != nullptr; }

}  // namespace unrar
