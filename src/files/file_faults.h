// What can go wrong with a file, the same for every front end: the faults of reading, of the
// formats and of writing, each with the program's own notice and a reason in plain words.
// Nothing here shows anything. The program puts FaultNotice in its notice box; the tools print
// FaultLine, one line naming the file that failed and only that one:
//
//   KAPUTT.BLD: FALSCHES DATEIFORMAT (it ends before all the cells its extents call for)
//   frames/0003.png: DATEI KANN NICHT ERSTELLT WERDEN (No space left on device)
#pragma once

#include <cstdint>
#include <string>

#include "files/file_decode.h"
#include "platform/short_text.h"

namespace files {

enum class Fault : std::uint8_t {
  None,
  // Reading; the notice "DATEI NICHT GEFUNDEN".
  CannotOpen,  // missing, not allowed, a path that leads nowhere: error
  Folder,      // a folder stands at the name
  Device,      // a device or a socket: only regular files and pipes are read
  Terminal,    // standard input is a terminal, which would be waited on for ever
  NoWriter,    // a named pipe that no program wrote into within the wait
  ReadFailed,  // the host failed a read: error
  // The format; the notice "FALSCHES DATEIFORMAT".
  BadFormat,  // the bytes are no file of the kind: FileResult::format says why
  TooLong,    // more bytes than the format can hold
  // Writing; the notice "DATEI KANN NICHT ERSTELLT WERDEN".
  CannotCreate,  // the folder is missing or takes no new file, the file is read-only: error
  FolderThere,   // a folder stands at the name
  LinkThere,     // a symbolic link stands where no link is followed (frames)
  PipeThere,     // a named pipe stands where only files are written (frames)
  DeviceThere,   // a device that is no stream, or a socket, stands at the name
  NoReader,      // a named pipe that no program reads
  WriteFailed,   // the disk is full, a size limit, a stream closed: error
  SameFile,      // another input or output of the same work is this file
  NotEncoded,    // the picture could not be encoded
  // Work stopped by SIGINT, SIGTERM or SIGHUP (files/stop_signals.h) while it waited on a file.
  Stopped,
};

struct FileResult {
  Fault fault = Fault::None;
  int error = 0;                           // the host's errno where the fault has one
  FormatFault format = FormatFault::None;  // BadFormat: what the decode refused
  bool ok() const { return fault == Fault::None; }
};

inline FileResult Failed(Fault fault, int error = 0) { return {fault, error, FormatFault::None}; }

// The program's notice for the fault, in code page 437: "DATEI NICHT GEFUNDEN",
// "FALSCHES DATEIFORMAT" or "DATEI KANN NICHT ERSTELLT WERDEN"; empty for None.
platform::ShortText FaultNotice(Fault fault);
// Why, in plain words: the host's message for its error ("No such file or directory"), the
// format's ("it ends before its three extents"), or what stands at the name.
std::string FaultReason(const FileResult& result);
// "NAME: NOTICE (reason)", the name as the user gave it.
std::string FaultLine(const std::string& name, const FileResult& result);
// The same with a reason in words of its own, where a decode says more than a FormatFault
// (files/rle3.h names the line and what stands there) or a front end refuses a file for a
// reason of its own.
std::string FaultLine(const std::string& name, Fault fault, const std::string& reason);

}  // namespace files
