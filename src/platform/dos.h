// The DOS file and directory services, over the host file system.
//
// Names and paths are code page 437 texts, as the program holds them. On the host they become
// UTF-8, and each part of a path resolves to the host entry of exactly that name or, when there is
// none, to an entry whose name matches it regardless of case, as the original file system did; so
// the upper-cased names and paths a user types find the files of a case-sensitive host.
//
// Paths are shown in DOS form: the host's root is drive C, and "/" is shown as "\", so the host
// directory /home/anna/cells reads "C:\home\anna\cells". Typed paths may use "\" or "/", may start
// with "C:" (either case) or a separator for an absolute path, and are relative to the current
// directory otherwise. Another drive letter names no existing path.
//
// Results follow DOS: IOResult() is the status of the last file or directory operation (0 = done,
// cleared by reading it), DosError() the status of the last directory search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/short_text.h"

namespace platform {

// Attribute bits of a directory entry and the mask of FindFirst.
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t SysFile = 0x04;
inline constexpr std::uint8_t VolumeID = 0x08;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
inline constexpr std::uint8_t AnyFile = 0x3F;

// DOS error codes the services report.
inline constexpr std::int16_t kDosOk = 0;
inline constexpr std::int16_t kFileNotFound = 2;
inline constexpr std::int16_t kPathNotFound = 3;
inline constexpr std::int16_t kAccessDenied = 5;
inline constexpr std::int16_t kInvalidHandle = 6;
inline constexpr std::int16_t kInvalidDrive = 15;
inline constexpr std::int16_t kNoMoreFiles = 18;
inline constexpr std::int16_t kDiskReadError = 100;
inline constexpr std::int16_t kDiskWriteError = 101;

// An open file. A replacing file writes to a new file beside its target, and Close puts it in
// place only when every write went through, so a failed save never harms the file it replaces.
struct DosFile {
  int handle = -1;  // host descriptor; -1 when closed
  std::uint8_t writing = 0;
  std::uint8_t replacing = 0;
  std::uint8_t writeFailed = 0;
  std::string hostPath;  // the file itself
  std::string tempPath;  // the replacement being written, while replacing
};

// Opens an existing file for reading.
void OpenForReading(DosFile& file, const ShortText& name);
// Creates a file for writing, cutting an existing one to length 0.
void CreateForWriting(DosFile& file, const ShortText& name);
// Starts a replacement of name (which may or may not exist). Refused (kAccessDenied) where DOS
// would refuse to create the file: the name is a directory or a read-only file, or the directory
// does not let a file be made in it.
void CreateReplacing(DosFile& file, const ShortText& name);
// Reads up to count bytes; done is how many came (fewer only at the end of the file).
void BlockRead(DosFile& file, void* buffer, std::uint16_t count, std::uint16_t& done);
// Writes count bytes; done is how many were written (fewer: the disk is full, kDiskWriteError).
void BlockWrite(DosFile& file, const void* buffer, std::uint16_t count, std::uint16_t& done);
// Closes the file. A replacement is put in place of its target only when all its writes went
// through; otherwise it is removed and the status is kDiskWriteError.
void Close(DosFile& file);
// Closes a replacement without putting it in place; the target stays as it was.
void Discard(DosFile& file);

// The status of the last file or directory operation, cleared by reading it.
std::int16_t IOResult();

// One entry of a directory search. The fields after name belong to the search.
struct SearchRec {
  std::uint8_t attr = 0;
  std::int32_t size = 0;
  ShortText name;
  std::vector<ShortText> pendingNames;
  std::vector<std::uint8_t> pendingAttrs;
  std::vector<std::int32_t> pendingSizes;
  std::size_t next = 0;
};

// Searches the directory of pattern ("C:\DATEN\*.*") for entries matching its last part
// (* and ? as in DOS, case-insensitive). Ordinary entries always match; hidden, system and
// directory entries only when their bits are in attrMask; there are no volume labels.
// Names beginning with "." (other than "." and "..") are hidden; "." and ".." come first
// except at the root; the others follow in the order of their host names' bytes.
// DosError() is 0 when an entry was found, kNoMoreFiles when none matches, kPathNotFound when
// the directory cannot be read.
void FindFirst(const ShortText& pattern, std::uint8_t attrMask, SearchRec& rec);
void FindNext(SearchRec& rec);
std::int16_t DosError();

// The current directory in DOS form ("C:\home\anna").
ShortText GetDir();
// Makes path the current directory; IOResult() tells whether it worked.
void ChDir(const ShortText& path);

// The host path a DOS name or path stands for, each existing part resolved as above; parts that
// do not exist are taken as written. Empty when the path names another drive.
std::string HostPathOf(const ShortText& dosPath);
// The DOS form of an absolute host path.
ShortText DosPathOf(const std::string& hostPath);

// For tests: the disk takes only this many more bytes before it is full (-1: no limit).
void SimulateDiskSpace(std::int64_t bytes);
// No status or search error pending and no disk limit, as at start; the current directory stays.
void ResetDosServices();

}  // namespace platform
