// The outputs of the engine's work: opened before the work starts, so that a bad one is found
// before anything is computed, and put in place only when complete, so that nothing half written
// is ever left under a name (also when the work is stopped: files/stop_signals.h).
//
// What stands at an output's name decides how it is written; nothing that was not named is ever
// replaced:
//   nothing, or a regular file (through any links) -- written beside it and put in its place by
//     Commit (platform/replacement.h): the link stays, the file keeps its permissions, a new file
//     gets the umask's, a file this process may not write is refused; until then the name shows
//     the old file, or nothing;
//   a named pipe, a terminal, the null, zero or full device, or "-" (standard output) -- written
//     in place as the work goes; a pipe that no program reads is refused at once;
//   a folder, any other device, a socket -- refused.
//
// Writes are gathered and reach the file in blocks of kOutputBlock bytes and at Commit.
//
// A typical piece of work, with one fault line per file that fails (files/file_faults.h):
//
//   files::Input image;                       files::Output counts, out;
//   image.Open(imagePath);  ...               counts.Open(countsPath); out.Open(outPath);
//   if (files::FirstSameFile({inputs}, {outputs}) >= 0) ... refuse before any work
//   for each step: counts.Write(line); if (files::StopRequested()) break;
//   counts.Commit(); if the work is complete: out.Write(bytes), out.Commit();
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/file_faults.h"
#include "files/file_identity.h"
#include "platform/replacement.h"

namespace files {

inline constexpr std::size_t kOutputBlock = 64 * 1024;

class Output {
 public:
  Output() = default;
  ~Output() { Abandon(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  FileResult Open(const std::string& path);
  FileResult Write(const void* bytes, std::size_t count);
  FileResult Write(std::string_view text) { return Write(text.data(), text.size()); }
  // Everything written is in place: the replacement takes the name, a stream has been given
  // every byte. The first fault of the output's writes, or of its commit.
  FileResult Commit();
  // A replacement is dropped and the name keeps what it held; a stream keeps what it was given.
  void Abandon();
  bool IsOpen() const { return fd_ >= 0; }
  bool InPlace() const { return IsOpen() && replacement_.fd < 0; }
  FileIdentity Identity() const;

 private:
  FileResult Flush();

  platform::Replacement replacement_;
  int fd_ = -1;
  bool owned_ = false;  // standard output stays open
  FileResult fault_;
  std::string pending_;
};

// One whole file, for outputs made again and again in the course of the work (the frames of a
// run): written beside its name and put there at once. Only nothing or a regular file at the
// name is replaced; a link is never followed nor replaced (LinkThere), a named pipe (PipeThere),
// a folder or anything else is refused and left as it is.
FileResult WriteWholeFile(const std::string& path, const void* bytes, std::size_t count);

// The index of the first output that is the same file as an input or as an earlier output; -1
// when all are apart.
int FirstSameFile(std::span<const FileIdentity> inputs, std::span<const FileIdentity> outputs);

}  // namespace files
