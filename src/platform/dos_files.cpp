// The DOS file services over POSIX: open, create, replace, read, write, close and the status.
//
// Only regular files are opened, and never in a way that could block: a pipe, device or socket
// bearing a file's name is no file to DOS. A replacement (platform/replacement.h) is written
// beside the file it replaces and takes its place only once it is complete on the disk; a link
// is replaced at the file it points to, so the link stays a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace platform {

namespace {

std::int16_t lastStatus = kDosOk;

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
  file.hostPath.clear();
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

void ResetDosServices() {
  lastStatus = kDosOk;
  SimulateDiskSpace(-1);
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
  std::string host;
  if (!HostPathToCreate(name, host)) return;
  const int error = BeginReplacement(file.replacement, host, AtTheName::FollowLinks);
  if (error != 0) {
    SetStatus(error == ENOENT ? kPathNotFound : StatusOfErrno(error, kAccessDenied));
    return;
  }
  file.handle = file.replacement.fd;
  file.writing = 1;
  file.hostPath = file.replacement.target;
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
  std::size_t written = 0;
  const int error = WriteAll(file.handle, buffer, count, written);
  // A replacement with a write that failed never takes its target's place.
  if (error != 0) file.replacement.failed = true;
  done = static_cast<std::uint16_t>(written);
  SetStatus(error == 0 ? kDosOk : kDiskWriteError);
}

void Close(DosFile& file) {
  if (file.handle < 0) {
    SetStatus(kInvalidHandle);
    return;
  }
  std::int16_t status = kDosOk;
  if (file.replacement.fd >= 0) {
    status = CommitReplacement(file.replacement) == 0 ? kDosOk : kDiskWriteError;
  } else if (::close(file.handle) != 0) {
    status = kDiskWriteError;
  }
  ForgetFile(file);
  SetStatus(status);
}

void Discard(DosFile& file) {
  if (file.handle < 0) {
    SetStatus(kInvalidHandle);
    return;
  }
  if (file.replacement.fd >= 0) {
    AbandonReplacement(file.replacement);
  } else {
    ::close(file.handle);
  }
  ForgetFile(file);
  SetStatus(kDosOk);
}

}  // namespace platform
