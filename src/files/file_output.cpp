#include "files/file_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace files {

namespace {

// Devices that take a stream of bytes and do nothing else when opened and written: the null,
// zero and full devices and the terminals. Any other device may act on being opened.
bool IsStreamDevice(dev_t device) {
  const unsigned kind = major(device), unit = minor(device);
  if (kind == 1) return unit == 3 || unit == 5 || unit == 7;
  if (kind == 5) return unit == 0;  // the process's own terminal, /dev/tty
  return kind == 4 || (kind >= 136 && kind <= 143);
}

// Opens what stands at path for writing in place.
FileResult OpenInPlace(const std::string& path, const struct stat& st, int& fd) {
  if (S_ISFIFO(st.st_mode)) {
    // Without a reader an open that waits would wait for ever; one that does not fails at once.
    fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failed(errno == ENXIO ? Fault::NoReader : Fault::CannotCreate, errno);
    // From here on the writes go at the reader's pace.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {};
  }
  fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return fd < 0 ? Failed(Fault::CannotCreate, errno) : FileResult{};
}

}  // namespace

FileResult Output::Open(const std::string& path) {
  Abandon();
  fault_ = {};
  if (path == "-") {
    struct stat st{};
    if (::fstat(STDOUT_FILENO, &st) != 0) return Failed(Fault::CannotCreate, errno);
    fd_ = STDOUT_FILENO;
    return {};
  }
  struct stat st{};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Failed(Fault::CannotCreate, errno);
  if (!exists || S_ISREG(st.st_mode)) {
    const int error = platform::BeginReplacement(replacement_, path, platform::AtTheName::FollowLinks);
    if (error != 0) return Failed(Fault::CannotCreate, error);
    fd_ = replacement_.fd;
    return {};
  }
  if (S_ISDIR(st.st_mode)) return Failed(Fault::FolderThere);
  if (!S_ISFIFO(st.st_mode) && !(S_ISCHR(st.st_mode) && IsStreamDevice(st.st_rdev))) return Failed(Fault::DeviceThere);
  int fd = -1;
  if (FileResult r = OpenInPlace(path, st, fd); !r.ok()) return r;
  fd_ = fd;
  owned_ = true;
  return {};
}

FileResult Output::Flush() {
  if (pending_.empty() || !fault_.ok()) return fault_;
  std::size_t done = 0;
  const int error = platform::WriteAll(fd_, pending_.data(), pending_.size(), done);
  pending_.clear();
  if (error != 0) fault_ = Failed(Fault::WriteFailed, error);
  return fault_;
}

FileResult Output::Write(const void* bytes, std::size_t count) {
  if (!IsOpen()) return Failed(Fault::WriteFailed, EBADF);
  if (!fault_.ok()) return fault_;
  pending_.append(static_cast<const char*>(bytes), count);
  return pending_.size() >= kOutputBlock ? Flush() : fault_;
}

FileResult Output::Commit() {
  if (!IsOpen()) return Failed(Fault::WriteFailed, EBADF);
  FileResult r = Flush();
  if (replacement_.fd >= 0) {
    if (!r.ok()) {
      platform::AbandonReplacement(replacement_);
    } else if (const int error = platform::CommitReplacement(replacement_); error != 0) {
      r = Failed(Fault::WriteFailed, error);
    }
  } else if (owned_ && ::close(fd_) != 0 && r.ok()) {
    r = Failed(Fault::WriteFailed, errno);
  }
  fd_ = -1;
  owned_ = false;
  return r;
}

void Output::Abandon() {
  if (replacement_.fd >= 0) {
    platform::AbandonReplacement(replacement_);
  } else if (owned_ && fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = -1;
  owned_ = false;
  pending_.clear();
}

FileIdentity Output::Identity() const {
  if (replacement_.fd >= 0) return IdentityOfTarget(replacement_.target);
  return IdentityOfDescriptor(fd_);
}

FileResult WriteWholeFile(const std::string& path, const void* bytes, std::size_t count) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISLNK(st.st_mode)) return Failed(Fault::LinkThere);
    if (S_ISFIFO(st.st_mode)) return Failed(Fault::PipeThere);
    if (S_ISDIR(st.st_mode)) return Failed(Fault::FolderThere);
    return Failed(Fault::DeviceThere);
  }
  platform::Replacement file;
  int error = platform::BeginReplacement(file, path, platform::AtTheName::ReplaceLinks);
  if (error != 0) return Failed(Fault::CannotCreate, error);
  error = platform::WriteReplacement(file, bytes, count);
  if (error != 0) {
    platform::AbandonReplacement(file);
    return Failed(Fault::WriteFailed, error);
  }
  error = platform::CommitReplacement(file);
  return error == 0 ? FileResult{} : Failed(Fault::WriteFailed, error);
}

int FirstSameFile(std::span<const FileIdentity> inputs, std::span<const FileIdentity> outputs) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const FileIdentity& in : inputs)
      if (SameFile(outputs[i], in)) return static_cast<int>(i);
    for (std::size_t j = 0; j < i; ++j)
      if (SameFile(outputs[i], outputs[j])) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace files
