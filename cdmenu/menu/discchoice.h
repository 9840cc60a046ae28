#pragma once
// The disc the player chooses when the menu finds none of its own: a short list of
// the mounted discs that hold Install.Ini, each by its game's name (Install.Ini's
// [GameName] Caption) beside its folder, or, with none mounted, a folder chooser
// for a game disc that opens where the desktop mounts discs (/media/$USER) when
// that exists (a folder without Install.Ini is refused in a box and the chooser
// comes back). The chosen disc is entered (startup::EnterHostFolder);
// Cancel gives nothing, and the program ends.
#include <optional>
#include <string>
#include <vector>

#include "startup/commandline.h"

namespace cdmenu {

// The entered disc's Windows folder, with its trailing backslash.
std::optional<std::string> ChooseDisc(const startup::ProgramInfo& program, const std::vector<std::string>& mounted);

} // namespace cdmenu
