#pragma once
// The programs run with a UTF-8 character-type locale whatever the environment says
// (the archive library cannot handle non-ASCII names in the C locale).
namespace platform {
void UseUtf8CharacterLocale();
}
