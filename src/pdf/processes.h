// Running the programs of the typesetting route: each one is started with
// its arguments as they are (no shell reads them), so a score's name or
// directory can never become part of a command.
#pragma once

#include <string>
#include <vector>

namespace pdf {

struct Command {
  std::vector<std::string> argv;  // the program (looked up in PATH) and its arguments
  std::vector<std::string> env;   // "NAME=value" entries set for it on top of ours
  bool quiet = false;             // its standard output goes to /dev/null
  bool noInput = false;           // its standard input is /dev/null
};

// Runs the command and waits for it: its exit status, 128 + the signal that
// ended it, or 127 when it could not be started.
int runCommand(const Command& cmd);

// The same, with its standard output collected into out.
int runCapture(const Command& cmd, std::string& out);

// The file PATH names for a program, "" when there is none.
std::string findProgram(const std::string& name);

// The directory of the running executable, "" when it cannot be told.
std::string selfDirectory();

// The path made safe to hand to a program as an argument: a relative path
// gets "./" in front, so that no name can pass for an option ("-x") or, to
// TeX, for a format ("&x") or a command ("\x").
std::string argPath(const std::string& path);

}  // namespace pdf
