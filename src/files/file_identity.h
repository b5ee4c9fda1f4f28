// What a name stands for, so that the inputs and outputs of one piece of work can be told apart:
// an existing file by its device and inode, whatever links or names lead to it; a file still to
// be made by the folder it will be made in and its name there.
#pragma once

#include <cstdint>
#include <string>

namespace files {

struct FileIdentity {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  bool named = false;
  std::uint64_t folderDevice = 0, folderInode = 0;
  std::string name;
};

// The file open at the descriptor; nothing for a terminal or another stream device, which is
// the same file for no one.
FileIdentity IdentityOfDescriptor(int fd);
// The file at a path whose links are followed already: itself where it exists, and its folder
// and name in any case.
FileIdentity IdentityOfTarget(const std::string& path);
bool SameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace files
