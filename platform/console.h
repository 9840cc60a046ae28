#pragma once
// The console a command-line tool writes to.
namespace platform {

// True when standard error goes to a terminal (so a progress line may be redrawn
// in place), false when it goes to a file or a pipe.
bool StandardErrorIsTerminal();

} // namespace platform
