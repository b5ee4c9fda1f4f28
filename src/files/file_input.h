// A file read by the engine: a regular file or a stream, read no further than the reader asks,
// and never waited on for ever.
//
// By a host path, for the tools and front ends: a regular file, a named pipe, or "-" for
// standard input (a pipe, a socket or a file the shell opened). A folder, a device, a socket at a
// path and a terminal on standard input are refused before anything is read. A named pipe is
// opened without waiting; when no program has written into it within ReadRule::writerWaitMs,
// the read gives up (Fault::NoWriter); once a writer is there it is waited for like any stream,
// until it ends or a stop signal comes (files/stop_signals.h).
//
// By a DOS name, for the program: through the DOS services, regular files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_faults.h"
#include "files/file_identity.h"
#include "platform/short_text.h"

namespace files {

inline constexpr int kWriterWaitMs = 5000;

struct ReadRule {
  int writerWaitMs = kWriterWaitMs;  // how long a named pipe may stand without a writer
};

class Input {
 public:
  Input() = default;
  ~Input() { Close(); }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  FileResult Open(const std::string& path, const ReadRule& rule = {});
  FileResult OpenDos(const platform::ShortText& name);
  // Up to count bytes; got is fewer only where the file ends.
  FileResult Read(std::uint8_t* into, std::size_t count, std::size_t& got);
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }
  void Close();

 private:
  int fd_ = -1;
  bool owned_ = false;       // standard input stays open
  bool stream_ = false;      // waited on before each read, so a stop signal ends the wait
  bool writerSeen_ = false;  // false: a named pipe no writer has opened yet, as far as is known
  std::int64_t writerDeadlineMs_ = 0;
};

// The rest of an open input, at most limit bytes; TooLong where it has more.
FileResult ReadWhole(Input& in, std::size_t limit, std::vector<std::uint8_t>& bytes);

}  // namespace files
