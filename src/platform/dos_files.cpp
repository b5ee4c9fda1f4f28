// The DOS file services over POSIX: open, create, replace, read, write, close and the status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/dos.h"
#include "platform/dos_internal.h"

namespace platform {

namespace {

std::int16_t lastStatus = kDosOk;
std::int64_t diskSpaceLeft = -1;

std::int16_t StatusOfErrno(int error, std::int16_t otherwise) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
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

// DOS makes no file whose name holds a wildcard, a redirection character, a quote or a control
// character; on the host such a name could be made, so it is refused here. An existing host file
// whose name shows such a character (an unrepresentable one shows as "?") stays writable.
bool NameDosCannotCreate(const ShortText& name, const std::string& host) {
  struct stat st{};
  if (::lstat(host.c_str(), &st) == 0) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.length; ++i)
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') start = i + 1;
  for (std::size_t i = start; i < name.length; ++i) {
    std::uint8_t c = name[i];
    if (c < 0x20 || c == '"' || c == '*' || c == '<' || c == '>' || c == '?' || c == '|') return true;
  }
  return false;
}

std::string DirectoryOf(const std::string& hostPath) {
  std::size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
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
}

void OpenForReading(DosFile& file, const ShortText& name) {
  ForgetFile(file);
  std::string host = name.empty() ? std::string() : HostPathOf(name);
  if (host.empty()) {
    SetStatus(name.empty() ? kFileNotFound : kInvalidDrive);
    return;
  }
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetStatus(StatusOfErrno(errno, kFileNotFound));
    return;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // A directory is no file to DOS.
    ::close(fd);
    SetStatus(kAccessDenied);
    return;
  }
  file.handle = fd;
  file.hostPath = host;
  SetStatus(kDosOk);
}

namespace {

// The host path a new file of this name goes to; false, with the status set, when DOS could not
// create it.
bool HostPathToCreate(const ShortText& name, std::string& host) {
  host = name.empty() ? std::string() : HostPathOf(name);
  if (host.empty()) {
    SetStatus(name.empty() ? kPathNotFound : kInvalidDrive);
    return false;
  }
  if (NameDosCannotCreate(name, host)) {
    SetStatus(kPathNotFound);
    return false;
  }
  return true;
}

}  // namespace

void CreateForWriting(DosFile& file, const ShortText& name) {
  ForgetFile(file);
  std::string host;
  if (!HostPathToCreate(name, host)) return;
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
  mode_t mode = NewFileMode();
  struct stat st{};
  if (::stat(host.c_str(), &st) == 0) {
    // DOS refuses to create over a directory or a read-only file.
    if (S_ISDIR(st.st_mode) || IsReadOnlyFile(host, st.st_mode)) {
      SetStatus(kAccessDenied);
      return;
    }
    mode = st.st_mode & 07777;
  }
  std::string temp = DirectoryOf(host) + "/.vexa-save-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    SetStatus(errno == ENOENT ? kPathNotFound : StatusOfErrno(errno, kAccessDenied));
    return;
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
  whole = (::close(file.handle) == 0) && whole;
  if (whole && ::rename(file.tempPath.c_str(), file.hostPath.c_str()) == 0) {
    ForgetFile(file);
    SetStatus(kDosOk);
    return;
  }
  ::unlink(file.tempPath.c_str());
  ForgetFile(file);
  SetStatus(kDiskWriteError);
}

void Discard(DosFile& file) {
  if (file.handle < 0) {
    SetStatus(kInvalidHandle);
    return;
  }
  ::close(file.handle);
  if (file.replacing) ::unlink(file.tempPath.c_str());
  ForgetFile(file);
  SetStatus(kDosOk);
}

}  // namespace platform
