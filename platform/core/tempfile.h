// The temporary files of whole-file rewrites, and the removal of the ones a
// killed or crashed rewrite left behind.
//
// A rewrite's new file is made in the target's directory without a name
// (O_TMPFILE) where the file system allows it: a crash, a kill or a power cut
// part-way leaves nothing behind, since the system frees an unnamed file with
// its last descriptor. Only at the commit does it get a temporary name beside
// the target, and it is renamed over the target at once. Where the file
// system refuses unnamed files, the new file has its temporary name from the
// start.
//
// Temporary names are "<target's file name>.new-XXXXXX", six letters or
// digits. A rewrite holds an exclusive lock (flock) on its temporary from its
// creation until it is renamed or removed, so that removeRewriteLeftovers can
// tell a dead rewrite's file from a running one's, in this or another process.
#pragma once

#include <string>

namespace plat {

class File;

struct RewriteTemporary {
  int fd = -1;       // the descriptor that holds the lock; -1 when none
  std::string name;  // the temporary's path; empty while it has no name
};

// Makes the new file for a rewrite of target in target's directory and opens
// writer on it for reading and writing. With mode -1 it gets the permissions
// of target (a new target the default ones), so that a target without any
// write permission bit gets a temporary that cannot be opened (EACCES), as
// the target itself could not be; any other mode's bits are set once writer
// is open. False, with errno set and nothing left behind, when no file can
// be made, opened or given its mode.
bool openRewriteTemporary(const std::string& target, RewriteTemporary& temp, File& writer, int mode = -1);

// Gives an unnamed temporary its temporary name beside target; a named one
// keeps its name. False with errno set when no name can be made.
bool nameRewriteTemporary(const std::string& target, RewriteTemporary& temp);

// Removes the temporary's name, if it has one, and lets go of its lock.
void discardRewriteTemporary(RewriteTemporary& temp);

// Whether name (a file name without a directory) is a temporary name of a
// rewrite of the file named targetName.
bool isRewriteTemporaryName(const std::string& targetName, const std::string& name);

// Removes the temporaries that interrupted rewrites of target left beside it:
// regular files with a temporary name of target, owned by this user, that no
// running rewrite holds. Nothing else is touched. Returns how many were
// removed.
int removeRewriteLeftovers(const std::string& target);

// False makes every new temporary a named one, as on a file system without
// unnamed files; true (the default) allows unnamed ones again.
void setUnnamedTemporariesForTesting(bool allowed);

}  // namespace plat
