#pragma once
// disccheck's command line, `disccheck [OPTION]... [DISC]`, told as the menu and
// the launcher tell theirs (startup/commandline.h): --help and --version, and the
// two lines on standard error for a command line that cannot be used. Options are
// "--name VALUE" or "--name=VALUE"; "--" ends them.
#include <span>
#include <string>

#include "disccheck/checkoptions.h"
#include "startup/commandline.h"

namespace disccheck {

// Exit status when the disc could not be checked or the command line cannot be
// used (errors found are 2).
constexpr int kCannotCheck = 3;

// What a run is asked to do.
struct Request {
  CheckOptions options;
  bool json = false;
  std::string file;        // --file: print the file this key names, and check nothing
  std::string disc = ".";  // a folder or an ISO 9660 image
};

struct CommandLine {
  Request request;
  std::string text;   // what --help or --version asks for, for standard output; the run ends
  std::string error;  // why the command line cannot be used, for standard error; the run ends
};

// The program's name, help and options as --help tells them.
const startup::ProgramInfo& Program();

// Reads the arguments after the program's name (with Qt's own options taken out).
CommandLine ReadCommandLine(std::span<char* const> arguments);

} // namespace disccheck
