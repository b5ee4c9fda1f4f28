#include "files/file_input.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "files/stop_signals.h"
#include "platform/dos.h"

namespace files {

namespace {

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What a file of this mode is to a reader, None where it may be read.
Fault ReadableKind(mode_t mode) {
  if (S_ISREG(mode) || S_ISFIFO(mode)) return Fault::None;
  if (S_ISDIR(mode)) return Fault::Folder;
  return Fault::Device;
}

}  // namespace

FileResult Input::Open(const std::string& path, const ReadRule& rule) {
  Close();
  struct stat st{};
  if (path == "-") {
    if (::fstat(STDIN_FILENO, &st) != 0) return Failed(Fault::CannotOpen, errno);
    if (::isatty(STDIN_FILENO)) return Failed(Fault::Terminal);
    // The shell made the pipe or opened the file: a writer is there or has been.
    if (!S_ISSOCK(st.st_mode))
      if (const Fault kind = ReadableKind(st.st_mode); kind != Fault::None) return Failed(kind);
    fd_ = STDIN_FILENO;
    stream_ = !S_ISREG(st.st_mode);
    writerSeen_ = true;
    return {};
  }
  // Opening a device can act on it: it is refused by what the name stands for before it is
  // opened, and a name that changed meanwhile is caught on the descriptor.
  if (::stat(path.c_str(), &st) != 0) return Failed(Fault::CannotOpen, errno);
  if (const Fault kind = ReadableKind(st.st_mode); kind != Fault::None) return Failed(kind);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(Fault::CannotOpen, errno);
  if (::fstat(fd, &st) != 0 || ReadableKind(st.st_mode) != Fault::None) {
    ::close(fd);
    return Failed(Fault::CannotOpen, ENOENT);
  }
  fd_ = fd;
  owned_ = true;
  stream_ = S_ISFIFO(st.st_mode);
  writerSeen_ = !stream_;
  writerDeadlineMs_ = NowMs() + rule.writerWaitMs;
  return {};
}

FileResult Input::OpenDos(const platform::ShortText& name) {
  Close();
  platform::DosFile file;
  platform::OpenForReading(file, name);
  const std::int16_t status = platform::IOResult();
  if (status != platform::kDosOk) return Failed(Fault::CannotOpen);
  fd_ = file.handle;
  owned_ = true;
  writerSeen_ = true;
  return {};
}

namespace {

// Waits until the stream has something to say (bytes, its end) or timeoutMs passes (-1: no
// limit); false with errno EINTR when a stop signal came. The stop signals reach the process
// only inside the wait, so one that comes just before it is not missed.
bool WaitOnStream(int fd, std::int64_t timeoutMs, short& events) {
  sigset_t stops, outside;
  sigemptyset(&stops);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, s);
  pthread_sigmask(SIG_BLOCK, &stops, &outside);
  if (StopRequested()) {
    pthread_sigmask(SIG_SETMASK, &outside, nullptr);
    errno = EINTR;
    return false;
  }
  pollfd p{fd, POLLIN, 0};
  timespec limit{static_cast<time_t>(timeoutMs / 1000), static_cast<long>(timeoutMs % 1000) * 1'000'000};
  const int ready = ::ppoll(&p, 1, timeoutMs < 0 ? nullptr : &limit, &outside);
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &outside, nullptr);
  events = ready > 0 ? p.revents : 0;
  errno = error;
  return ready >= 0;
}

}  // namespace

FileResult Input::Read(std::uint8_t* into, std::size_t count, std::size_t& got) {
  got = 0;
  if (fd_ < 0) return Failed(Fault::ReadFailed, EBADF);
  while (got < count) {
    short events = 0;
    if (stream_) {
      // Until a writer shows, a named pipe reads as ended; it is waited on only so long.
      const std::int64_t left = writerSeen_ ? -1 : std::max<std::int64_t>(0, writerDeadlineMs_ - NowMs());
      if (!WaitOnStream(fd_, left, events)) {
        if (errno != EINTR) return Failed(Fault::ReadFailed, errno);
        if (StopRequested()) return Failed(Fault::Stopped);
        continue;
      }
    }
    const ssize_t n = ::read(fd_, into + got, count - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      writerSeen_ = true;
      continue;
    }
    if (n == 0) {
      // A pipe no writer has opened yet also reads as ended; one that a writer has left shows
      // the hang-up.
      if (writerSeen_ || (events & POLLHUP)) break;
      if (NowMs() >= writerDeadlineMs_) return Failed(Fault::NoWriter);
      continue;
    }
    if (errno == EAGAIN) {
      // A writer holds the pipe open and has written nothing yet.
      writerSeen_ = true;
      continue;
    }
    if (errno != EINTR) return Failed(Fault::ReadFailed, errno);
    if (StopRequested()) return Failed(Fault::Stopped);
  }
  return {};
}

void Input::Close() {
  if (fd_ >= 0 && owned_) ::close(fd_);
  fd_ = -1;
  owned_ = false;
  stream_ = false;
  writerSeen_ = false;
}

FileResult ReadWhole(Input& in, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  // One byte beyond the limit tells a file that is too long from one that fits exactly.
  bytes.resize(limit + 1);
  std::size_t got = 0;
  const FileResult r = in.Read(bytes.data(), bytes.size(), got);
  bytes.resize(got);
  if (!r.ok()) return r;
  if (got > limit) {
    bytes.resize(limit);
    return Failed(Fault::TooLong);
  }
  return {};
}

}  // namespace files
