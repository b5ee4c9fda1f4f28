#include "files/file_faults.h"

#include <cstring>

namespace files {

namespace {

const char* FormatReason(FormatFault fault) {
  switch (fault) {
    case FormatFault::NoMarker: return "it does not begin with the image marker, the byte 255";
    case FormatFault::HeaderCut: return "it ends before its three extents";
    case FormatFault::ExtentOutsideGrid: return "an extent is 0 or more than 28";
    case FormatFault::CellsCut: return "it ends before all the cells its extents call for";
    case FormatFault::ConfigurationCut: return "it is shorter than the 140 bytes of a rule table";
    case FormatFault::None: break;
  }
  return "it is no file of its kind";
}

std::string HostReason(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

platform::ShortText FaultNotice(Fault fault) {
  switch (fault) {
    case Fault::CannotOpen:
    case Fault::Folder:
    case Fault::Device:
    case Fault::Terminal:
    case Fault::NoWriter:
    case Fault::ReadFailed: return "DATEI NICHT GEFUNDEN"_cp;
    case Fault::BadFormat:
    case Fault::TooLong: return "FALSCHES DATEIFORMAT"_cp;
    case Fault::CannotCreate:
    case Fault::FolderThere:
    case Fault::LinkThere:
    case Fault::PipeThere:
    case Fault::DeviceThere:
    case Fault::NoReader:
    case Fault::WriteFailed:
    case Fault::SameFile:
    case Fault::NotEncoded: return "DATEI KANN NICHT ERSTELLT WERDEN"_cp;
    case Fault::None:
    case Fault::Stopped: break;
  }
  return {};
}

std::string FaultReason(const FileResult& r) {
  switch (r.fault) {
    case Fault::CannotOpen:
    case Fault::ReadFailed:
    case Fault::CannotCreate:
    case Fault::WriteFailed: return HostReason(r.error);
    case Fault::Folder: return "it is a folder";
    case Fault::Device: return "it is a device or a socket, not a file or a pipe";
    case Fault::Terminal: return "it is a terminal, not a file or a pipe";
    case Fault::NoWriter: return "no program wrote into the pipe";
    case Fault::BadFormat: return FormatReason(r.format);
    case Fault::TooLong: return "it is longer than a file of its kind can be";
    case Fault::FolderThere: return "a folder stands there";
    case Fault::LinkThere: return "a symbolic link stands there";
    case Fault::PipeThere: return "a named pipe stands there";
    case Fault::DeviceThere: return "a device or socket stands there that takes no stream";
    case Fault::NoReader: return "no program reads the pipe";
    case Fault::SameFile: return "another input or output of the run is this same file";
    case Fault::NotEncoded: return "the picture could not be encoded";
    case Fault::Stopped: return "stopped by a signal";
    case Fault::None: break;
  }
  return "";
}

std::string FaultLine(const std::string& name, const FileResult& result) {
  return FaultLine(name, result.fault, FaultReason(result));
}

std::string FaultLine(const std::string& name, Fault fault, const std::string& reason) {
  const platform::ShortText notice = FaultNotice(fault);
  if (notice.empty()) return name + ": " + reason;
  return name + ": " + std::string(notice.Bytes()) + " (" + reason + ")";
}

}  // namespace files
