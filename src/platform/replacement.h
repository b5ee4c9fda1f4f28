// Files written beside their place: the one way the program and its tools put a file under a
// name, so that nothing half written is ever seen there and nothing is lost when a write fails.
//
// A replacement is a new file in the folder of its target, without a name where the host allows
// it (O_TMPFILE), else under a hidden name of its own. Committed, it is made whole on the disk
// and takes the target's name in one step (rename), or, where nothing may be replaced, only a
// name that nothing holds (link). Abandoned, or when the process ends before the commit, it
// leaves nothing behind. A replacement of an existing file keeps its owner (where the process may
// give it) and its permissions; a new file gets the umask's.
//
// Every call returns 0 or the errno of what failed. A file-size limit (ulimit -f) fails a write
// like a full disk instead of ending the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct Replacement {
  int fd = -1;          // -1 when none is under way
  bool failed = false;  // a write did not go through: the commit will refuse
  std::string target;   // the path it takes, its links followed where that was asked for
  std::string temp;     // its own name while it has one
};

// What stands at the name when a replacement begins.
enum class AtTheName : std::uint8_t {
  // A link is followed to the file it points to, which is replaced; the link stays. So the
  // program saves: the user named the file the link stands for.
  FollowLinks,
  // A link is itself replaced by the new file; the file it points to is never touched.
  ReplaceLinks,
};

// Starts a replacement of path. Refused: a loop of links (ELOOP), a folder (EISDIR), anything
// else that is no regular file (EPERM), a file this process may not write (EACCES), a folder
// that does not exist or takes no new file (its errno).
int BeginReplacement(Replacement& r, const std::string& path, AtTheName links);

// The folder a path names its file in: "." for a bare name, "/" for a file at the root.
std::string DirectoryOf(const std::string& path);
// Writes all count bytes; on a shortfall the replacement is marked failed.
int WriteReplacement(Replacement& r, const void* bytes, std::size_t count);
// Puts a replacement whose every write went through in its target's place: replacing what is
// there, or, with mayReplace false, only where nothing is (EEXIST otherwise). Whatever fails,
// the target is as it was and the replacement is gone.
int CommitReplacement(Replacement& r, bool mayReplace = true);
// Drops the replacement; the target is as it was.
void AbandonReplacement(Replacement& r);

// Whether a replacement can be begun in the folder: 0, or the errno that refuses it. Nothing
// stays behind.
int CheckFolderTakesFiles(const std::string& folder);

// Writes all count bytes to the descriptor, retrying after interruptions; done is how many went
// through. Every write of a file goes through here, so a simulated full disk holds for all.
int WriteAll(int fd, const void* bytes, std::size_t count, std::size_t& done);

// For a signal handler that ends the process at once: removes the names of the replacements
// under way. Only calls that are safe in a signal handler.
void RemoveReplacementNames();

}  // namespace platform
