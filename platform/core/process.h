// Starting another program (the text editor, another Reelbook) with an
// argument vector, never through a shell.
//
// What startProgram promises:
// - Each element of argv reaches the program as one argument, byte for byte:
//   blanks, quotes, ';', '$(...)' and '*' mean nothing here. argv[0] without a
//   '/' is looked up along $PATH ("/bin:/usr/bin" when PATH is unset; an empty
//   entry is the current directory), as the shells do; with a '/' it is used
//   as it stands. A file the system cannot execute itself (a script without
//   "#!") is refused, not handed to a shell.
// - The program runs detached: nobody waits for it, it outlives the caller, it
//   runs in a session of its own, and it leaves no zombie behind. It inherits
//   the environment, the current directory and the open descriptors that are
//   not close-on-exec.
// - The answer is known before the call returns: true once the program has
//   been executed; false when it could not be (empty argv, not found, not
//   executable, no process to be had), with an errno value in *error when
//   given: EINVAL for an empty argv, ENOENT when nothing of the name exists,
//   EACCES when it exists but may not be executed.
#pragma once

#include <string>
#include <vector>

namespace plat {

bool startProgram(const std::vector<std::string>& argv, int* error = nullptr);

}  // namespace plat
