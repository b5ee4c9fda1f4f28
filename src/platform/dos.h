// The DOS file and directory services, over the host file system.
//
// Names and paths are code page 437 texts, as the program holds them. Every folder shows its
// host entries under DOS names: a host name that is a DOS name in some case is shown in upper
// case ("world.Bld" is WORLD.BLD); any other (too long, several points, characters DOS cannot
// hold) and the second of two names that differ only in case are shown under a short alias
// ("Lange Namen.bld" is LANGEN~1.BLD). A shown name, in any case, stands for its host entry in
// every service; a name no entry shows stands for a host entry equal to it but for case, or else
// for a new file of exactly that name, which is made only when it is a DOS name. An alias stays
// with its host name for the whole run, whatever appears or vanishes beside it.
//
// Paths are shown in DOS form: the host's root is drive C, and "/" is shown as "\", so the host
// directory /home/anna/cells reads "C:\HOME\ANNA\CELLS". Typed paths may use "\" or "/", may start
// with "C:" (either case) or a separator for an absolute path, and are relative to the current
// directory otherwise. Another drive letter names no existing path. A current directory whose
// path cannot be read (deleted, or longer than the host allows) is never taken for another one:
// GetDir reports an error, and relative names find nothing in it.
//
// Results follow DOS: IOResult() is the status of the last file or directory operation (0 = done,
// cleared by reading it), DosError() the status of the last directory search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/replacement.h"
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

// An open file. A replacing file is written beside its target (platform/replacement.h), and
// Close puts it in place only when every write went through, so a failed save never harms the
// file it replaces and leaves nothing behind.
struct DosFile {
  int handle = -1;  // host descriptor; -1 when closed
  std::uint8_t writing = 0;
  Replacement replacement;  // under way while its descriptor is the handle
  std::string hostPath;     // the file itself, its links followed when replacing
};

// Opens an existing regular file for reading; anything else (a directory, a pipe, a device) is
// refused at once, without waiting.
void OpenForReading(DosFile& file, const ShortText& name);
// Creates a file for writing, cutting an existing one to length 0.
void CreateForWriting(DosFile& file, const ShortText& name);
// Starts a replacement of name (which may or may not exist; a link is followed to its file).
// Refused (kAccessDenied) where DOS would refuse to create the file: the name is a directory, a
// read-only file or no regular file, or the directory does not let a file be made in it.
void CreateReplacing(DosFile& file, const ShortText& name);
// Reads up to count bytes; done is how many came (fewer only at the end of the file).
void BlockRead(DosFile& file, void* buffer, std::uint16_t count, std::uint16_t& done);
// Writes count bytes; done is how many were written (fewer: the disk is full or the file has
// reached the size the host allows, kDiskWriteError).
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

// Searches the directory of pattern ("C:\DATEN\*.*") for entries whose shown names match its
// last part (* and ? as in DOS, case-insensitive). Ordinary entries always match; hidden, system
// and directory entries only when their bits are in attrMask; there are no volume labels.
// Host names beginning with "." (other than "." and "..") are hidden; anything that is neither
// a file nor a directory is a system entry; "." and ".." come first except at the root; the
// others follow in the order of their host names' bytes.
// DosError() is 0 when an entry was found, kNoMoreFiles when none matches, kPathNotFound when
// the directory cannot be read.
void FindFirst(const ShortText& pattern, std::uint8_t attrMask, SearchRec& rec);
// The same for a pattern of any length (code page 437), as a deep path makes it.
void FindFirst(const std::string& pattern, std::uint8_t attrMask, SearchRec& rec);
void FindNext(SearchRec& rec);
std::int16_t DosError();

// Paths of directories may be longer than a ShortText holds: they are code page 437 bytes in a
// std::string, of any length.
//
// The current directory in DOS form ("C:\HOME\ANNA"). When its path cannot be read, IOResult()
// is kPathNotFound and the result is the path last reported (empty if there was none).
std::string GetDir();
// Makes path the current directory; IOResult() tells whether it worked.
void ChDir(const ShortText& path);
void ChDir(const std::string& path);

// The host path a DOS name or path stands for, each existing part resolved as above; parts that
// do not exist are taken as written. Empty when the path names another drive, or is relative
// while the current directory cannot be read.
std::string HostPathOf(const ShortText& dosPath);
// The DOS form of an absolute host path, each part as its folder shows it.
std::string DosPathOf(const std::string& hostPath);

// For tests: the disk takes only this many more bytes before it is full (-1: no limit).
void SimulateDiskSpace(std::int64_t bytes);
// No status or search error pending, no disk limit, no alias given out and no directory shown
// yet, as at start; the current directory stays.
void ResetDosServices();

}  // namespace platform
