#include "platform/replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace platform {

namespace {

std::int64_t diskSpaceLeft = -1;
// Links followed before a chain counts as a loop, as the host counts them.
constexpr int kMostLinks = 40;

// The names of replacements under way, for RemoveReplacementNames: fixed slots that a signal
// handler may read at any moment. A slot is filled before it is marked used and marked unused
// before it is filled again.
constexpr int kNameSlots = 16;
char pendingNames[kNameSlots][PATH_MAX];
volatile std::sig_atomic_t pendingUsed[kNameSlots];

void RememberName(const std::string& name) {
  if (name.size() >= PATH_MAX) return;
  for (int i = 0; i < kNameSlots; ++i)
    if (!pendingUsed[i]) {
      std::memcpy(pendingNames[i], name.c_str(), name.size() + 1);
      pendingUsed[i] = 1;
      return;
    }
}

void ForgetName(const std::string& name) {
  for (int i = 0; i < kNameSlots; ++i)
    if (pendingUsed[i] && name == pendingNames[i]) {
      pendingUsed[i] = 0;
      return;
    }
}

// The mode a newly created file gets from the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The path a file is written at once its links are followed (a missing file at the end is the
// file to create); false for a loop of links.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || n >= PATH_MAX) return false;
    target.resize(static_cast<std::size_t>(n));
    path = target[0] == '/' ? target : JoinHostPath(DirectoryOf(path), target);
  }
  return false;
}

// A new file in dir. Without a name (O_TMPFILE) where the host can give it one later through
// /proc; else a hidden file of a name of its own, in temp.
int OpenBeside(const std::string& dir, std::string& temp) {
  temp.clear();
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", X_OK) == 0) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
#endif
  temp = JoinHostPath(dir, ".vexa-save-XXXXXX");
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    temp.clear();
    return -1;
  }
  RememberName(temp);
  return fd;
}

// Gives a finished unnamed replacement a hidden name beside its target.
int NameReplacement(Replacement& r) {
  static unsigned serial = 0;
  const std::string self = "/proc/self/fd/" + std::to_string(r.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name =
        JoinHostPath(DirectoryOf(r.target), ".vexa-save-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    RememberName(name);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      r.temp = name;
      return 0;
    }
    const int error = errno;
    ForgetName(name);
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// The target's name given to the unnamed replacement, where nothing holds it yet.
int LinkUnnamed(const Replacement& r) {
  const std::string self = "/proc/self/fd/" + std::to_string(r.fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, r.target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

void DropName(Replacement& r) {
  if (r.temp.empty()) return;
  ::unlink(r.temp.c_str());
  ForgetName(r.temp);
  r.temp.clear();
}

void Forget(Replacement& r) {
  r.fd = -1;
  r.failed = false;
  r.target.clear();
  r.temp.clear();
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SimulateDiskSpace(std::int64_t bytes) { diskSpaceLeft = bytes; }

int WriteAll(int fd, const void* bytes, std::size_t count, std::size_t& done) {
  // Past a file-size limit the host ends the process with SIGXFSZ unless the signal is ignored;
  // ignored, the write fails with EFBIG like any full disk.
  static const bool limitSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  static_cast<void>(limitSignalIgnored);
  done = 0;
  std::size_t allowed = count;
  if (diskSpaceLeft >= 0 && static_cast<std::uint64_t>(diskSpaceLeft) < count) allowed = static_cast<std::size_t>(diskSpaceLeft);
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  int error = 0;
  while (done < allowed) {
    ssize_t n = ::write(fd, from + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (diskSpaceLeft >= 0) diskSpaceLeft -= static_cast<std::int64_t>(done);
  if (done < count && error == 0) error = ENOSPC;
  return error;
}

int BeginReplacement(Replacement& r, const std::string& path, AtTheName links) {
  Forget(r);
  std::string target = path;
  if (links == AtTheName::FollowLinks && !FollowLinks(target)) return ELOOP;
  mode_t mode = NewFileMode();
  struct stat st{};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  // A link that is itself replaced gives its place, not its target's permissions.
  const bool keepsFile = exists && !S_ISLNK(st.st_mode);
  if (keepsFile) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return EPERM;
    if (IsReadOnlyFile(target, st.st_mode)) return EACCES;
    mode = st.st_mode & 07777;
  }
  std::string temp;
  const int fd = OpenBeside(DirectoryOf(target), temp);
  if (fd < 0) return errno;
  // Only a privileged process may give a file to another owner; anyone else keeps it as their
  // own.
  if (keepsFile) {
    int kept = ::fchown(fd, st.st_uid, st.st_gid);
    static_cast<void>(kept);
  }
  ::fchmod(fd, mode);
  r.fd = fd;
  r.target = target;
  r.temp = temp;
  return 0;
}

int CheckFolderTakesFiles(const std::string& folder) {
  std::string temp;
  const int fd = OpenBeside(folder, temp);
  if (fd < 0) return errno;
  ::close(fd);
  if (!temp.empty()) {
    ::unlink(temp.c_str());
    ForgetName(temp);
  }
  return 0;
}

int WriteReplacement(Replacement& r, const void* bytes, std::size_t count) {
  if (r.fd < 0) return EBADF;
  std::size_t done = 0;
  const int error = WriteAll(r.fd, bytes, count, done);
  if (error != 0) r.failed = true;
  return error;
}

int CommitReplacement(Replacement& r, bool mayReplace) {
  if (r.fd < 0) return EBADF;
  // Only a replacement that is whole on the disk may take the name.
  int error = r.failed ? EIO : 0;
  if (error == 0 && ::fsync(r.fd) != 0) error = errno;
  if (error == 0 && r.temp.empty()) error = mayReplace ? NameReplacement(r) : LinkUnnamed(r);
  if (::close(r.fd) != 0 && error == 0) error = errno;
  if (error == 0 && !r.temp.empty()) {
    if (mayReplace) {
      if (::rename(r.temp.c_str(), r.target.c_str()) != 0) error = errno;
    } else if (::link(r.temp.c_str(), r.target.c_str()) != 0) {
      error = errno;
    }
  }
  if (error == 0 && mayReplace) {
    ForgetName(r.temp);
    r.temp.clear();
  }
  DropName(r);
  Forget(r);
  return error;
}

void AbandonReplacement(Replacement& r) {
  if (r.fd < 0) return;
  ::close(r.fd);
  DropName(r);
  Forget(r);
}

void RemoveReplacementNames() {
  for (int i = 0; i < kNameSlots; ++i)
    if (pendingUsed[i]) ::unlink(pendingNames[i]);
}

}  // namespace platform
