#include "files/file_identity.h"

#include <sys/stat.h>

#include "platform/replacement.h"

namespace files {

FileIdentity IdentityOfDescriptor(int fd) {
  FileIdentity id;
  struct stat st{};
  // A terminal or the null device takes any number of streams side by side.
  if (::fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode)) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  return id;
}

FileIdentity IdentityOfTarget(const std::string& path) {
  FileIdentity id;
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  const std::size_t slash = path.find_last_of('/');
  if (::stat(platform::DirectoryOf(path).c_str(), &st) == 0) {
    id.named = true;
    id.folderDevice = st.st_dev;
    id.folderInode = st.st_ino;
    id.name = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
  return a.named && b.named && a.folderDevice == b.folderDevice && a.folderInode == b.folderInode && a.name == b.name;
}

}  // namespace files
