// The DOS file services over POSIX: open, create, replace, read, write, close and the status.
//
// Only regular files are opened, and never in a way that could block: a pipe, device or socket
// bearing a file's name is no file to DOS. A replacement is written beside the file it replaces,
// without a name where the host allows it, so that nothing half-written can ever be left behind;
// it is named and renamed over its target only once it is complete on the disk. A link is
// replaced at the file it points to, so the link stays a link. A limit of the file size fails
// the write instead of ending the program.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace platform {

namespace {

std::int16_t lastStatus = kDosOk;
std::int64_t diskSpaceLeft = -1;
// Links followed before a chain counts as a loop, as the host counts them.
constexpr int kMostLinks = 40;

std::int16_t StatusOfErrno(int error, std::int16_t otherwise) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY: return kAccessDenied;
    default: return otherwise;
  }
}

void ForgetFile(DosFile& file) {
  file.handle = -1;
  file.writing = 0;
  file.replacing = 0;
  file.writeFailed = 0;
  file.hostPath.clear();
  file.tempPath.clear();
}

// The mode a newly created file gets from the process's umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Past a file-size limit the host ends the process with SIGXFSZ unless the signal is ignored;
// ignored, the write fails with EFBIG like any full disk.
void IgnoreFileSizeSignal() {
  static const bool ignored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  static_cast<void>(ignored);
}

// DOS makes a new file only under a DOS name, the name it is then listed by. An existing host
// file of any name stays writable under the name its folder shows for it.
bool NameDosCannotCreate(const ShortText& name, const std::string& host) {
  struct stat st{};
  if (::lstat(host.c_str(), &st) == 0) return false;
  // A colon is a drive's only after the drive letter; anywhere else it belongs to the name,
  // which it makes no DOS name, as the path resolves it.
  std::size_t start = name.length >= 2 && name[1] == ':' ? 2 : 0;
  for (std::size_t i = start; i < name.length; ++i)
    if (name[i] == '\\' || name[i] == '/') start = i + 1;
  return !IsDosName(name.Bytes().substr(start));
}

std::string DirectoryOf(const std::string& hostPath) {
  std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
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

// A new file in dir for a replacement. Without a name (O_TMPFILE) where the host can give it
// one later through /proc; else a hidden file of a name of its own, in tempPath.
int OpenReplacement(const std::string& dir, std::string& tempPath) {
  tempPath.clear();
#ifdef O_TMPFILE
  if (::access("/proc/self/fd", X_OK) == 0) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  }
#endif
  tempPath = JoinHostPath(dir, ".vexa-save-XXXXXX");
  int fd = ::mkstemp(tempPath.data());
  if (fd < 0) tempPath.clear();
  return fd;
}

// Gives a finished unnamed replacement a hidden name beside its target.
bool NameReplacement(int fd, const std::string& dir, std::string& tempPath) {
  static unsigned serial = 0;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = JoinHostPath(dir, ".vexa-save-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tempPath = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The host path of name; false, with the status set, when it names no path.
bool ResolveName(const ShortText& name, std::string& host, std::int16_t emptyStatus) {
  if (name.empty()) {
    SetStatus(emptyStatus);
    return false;
  }
  std::int16_t status = ResolveHostPath(name.Bytes(), host);
  if (status != kDosOk) {
    SetStatus(status);
    return false;
  }
  return true;
}

}  // namespace

void SetStatus(std::int16_t status) { lastStatus = status; }

bool IsReadOnlyFile(const std::string& hostPath, unsigned mode) {
  return (mode & 0222) == 0 || ::access(hostPath.c_str(), W_OK) != 0;
}

std::int16_t IOResult() {
  std::int16_t s = lastStatus;
  lastStatus = kDosOk;
  return s;
}

void SimulateDiskSpace(std::int64_t bytes) { diskSpaceLeft = bytes; }

void ResetDosServices() {
  lastStatus = kDosOk;
  diskSpaceLeft = -1;
  ClearDosError();
  ForgetLastShownDirectory();
  ForgetShownNames();
}

void OpenForReading(DosFile& file, const ShortText& name) {
  ForgetFile(file);
  std::string host;
  if (!ResolveName(name, host, kFileNotFound)) return;
  struct stat st{};
  if (::stat(host.c_str(), &st) != 0) {
    SetStatus(StatusOfErrno(errno, kFileNotFound));
    return;
  }
  // Nothing but a regular file is opened: opening a device can act on it, and a pipe blocks.
  if (!S_ISREG(st.st_mode)) {
    SetStatus(S_ISDIR(st.st_mode) ? kAccessDenied : kFileNotFound);
    return;
  }
  int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetStatus(StatusOfErrno(errno, kFileNotFound));
    return;
  }
  // The name may have become something else since it was looked at.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetStatus(kFileNotFound);
    return;
  }
  file.handle = fd;
  file.hostPath = host;
  SetStatus(kDosOk);
}

namespace {

// The host path a file of this name is written at; false, with the status set, when DOS could
// not create it.
bool HostPathToCreate(const ShortText& name, std::string& host) {
  if (!ResolveName(name, host, kPathNotFound)) return false;
  if (NameDosCannotCreate(name, host)) {
    SetStatus(kPathNotFound);
    return false;
  }
  return true;
}

// Whether an existing entry may be written over: DOS refuses a directory and a read-only file,
// and a pipe, device or socket is no file at all.
bool MayWriteOver(const std::string& host, const struct stat& st) {
  return S_ISREG(st.st_mode) && !IsReadOnlyFile(host, st.st_mode);
}

}  // namespace

void CreateForWriting(DosFile& file, const ShortText& name) {
  ForgetFile(file);
  IgnoreFileSizeSignal();
  std::string host;
  if (!HostPathToCreate(name, host)) return;
  struct stat st{};
  if (::stat(host.c_str(), &st) == 0 && !MayWriteOver(host, st)) {
    SetStatus(kAccessDenied);
    return;
  }
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetStatus(StatusOfErrno(errno, kAccessDenied));
    return;
  }
  file.handle = fd;
  file.writing = 1;
  file.hostPath = host;
  SetStatus(kDosOk);
}

void CreateReplacing(DosFile& file, const ShortText& name) {
  ForgetFile(file);
  IgnoreFileSizeSignal();
  std::string host;
  if (!HostPathToCreate(name, host)) return;
  if (!FollowLinks(host)) {
    SetStatus(kPathNotFound);
    return;
  }
  mode_t mode = NewFileMode();
  struct stat st{};
  const bool exists = ::stat(host.c_str(), &st) == 0;
  if (exists) {
    if (!MayWriteOver(host, st)) {
      SetStatus(kAccessDenied);
      return;
    }
    mode = st.st_mode & 07777;
  }
  std::string temp;
  int fd = OpenReplacement(DirectoryOf(host), temp);
  if (fd < 0) {
    SetStatus(errno == ENOENT ? kPathNotFound : StatusOfErrno(errno, kAccessDenied));
    return;
  }
  // The replacement keeps the owner and the permissions of the file it replaces; only a
  // privileged process may give a file to another owner, anyone else keeps it as their own.
  if (exists) {
    int kept = ::fchown(fd, st.st_uid, st.st_gid);
    static_cast<void>(kept);
  }
  ::fchmod(fd, mode);
  file.handle = fd;
  file.writing = 1;
  file.replacing = 1;
  file.hostPath = host;
  file.tempPath = temp;
  SetStatus(kDosOk);
}

void BlockRead(DosFile& file, void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  if (file.handle < 0 || file.writing) {
    SetStatus(kInvalidHandle);
    return;
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::read(file.handle, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetStatus(kDiskReadError);
      return;
    }
    if (n == 0) break;
    done = static_cast<std::uint16_t>(done + n);
  }
  SetStatus(kDosOk);
}

void BlockWrite(DosFile& file, const void* buffer, std::uint16_t count, std::uint16_t& done) {
  done = 0;
  if (file.handle < 0 || !file.writing) {
    SetStatus(kInvalidHandle);
    return;
  }
  std::uint16_t allowed = count;
  if (diskSpaceLeft >= 0 && diskSpaceLeft < count) allowed = static_cast<std::uint16_t>(diskSpaceLeft);
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  while (done < allowed) {
    ssize_t n = ::write(file.handle, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done = static_cast<std::uint16_t>(done + n);
  }
  if (diskSpaceLeft >= 0) diskSpaceLeft -= done;
  if (done < count) {
    file.writeFailed = 1;
    SetStatus(kDiskWriteError);
    return;
  }
  SetStatus(kDosOk);
}

void Close(DosFile& file) {
  if (file.handle < 0) {
    SetStatus(kInvalidHandle);
    return;
  }
  if (!file.replacing) {
    std::int16_t status = ::close(file.handle) == 0 ? kDosOk : kDiskWriteError;
    ForgetFile(file);
    SetStatus(status);
    return;
  }
  // Only a replacement that is whole on the disk may take the old file's place.
  bool whole = !file.writeFailed && ::fsync(file.handle) == 0;
  if (whole && file.tempPath.empty()) whole = NameReplacement(file.handle, DirectoryOf(file.hostPath), file.tempPath);
  whole = (::close(file.handle) == 0) && whole;
  if (whole && ::rename(file.tempPath.c_str(), file.hostPath.c_str()) == 0) {
    ForgetFile(file);
    SetStatus(kDosOk);
    return;
  }
  if (!file.tempPath.empty()) ::unlink(file.tempPath.c_str());
  ForgetFile(file);
  SetStatus(kDiskWriteError);
}

void Discard(DosFile& file) {
  if (file.handle < 0) {
    SetStatus(kInvalidHandle);
    return;
  }
  ::close(file.handle);
  if (file.replacing && !file.tempPath.empty()) ::unlink(file.tempPath.c_str());
  ForgetFile(file);
  SetStatus(kDosOk);
}

}  // namespace platform
