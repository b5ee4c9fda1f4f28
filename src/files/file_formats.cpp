#include "files/file_formats.h"

#include <cstring>

#include "platform/dos.h"
#include "sim/model.h"

namespace files {

using platform::ShortText;

ShortText KindExtension(bool isImage) { return isImage ? "BLD"_cp : "KFG"_cp; }

bool FileExists(const ShortText& name) {
  if (name.empty()) return false;
  platform::DosFile file;
  platform::OpenForReading(file, name);
  if (platform::IOResult() != 0) return false;
  platform::Close(file);
  platform::IOResult();
  return true;
}

bool CanCreateFile(const ShortText& name) {
  if (name.empty()) return false;
  // A replacement that is made and thrown away proves the file could be written without
  // cutting the one that is there.
  platform::DosFile file;
  platform::CreateReplacing(file, name);
  if (platform::IOResult() != 0) return false;
  platform::Discard(file);
  platform::IOResult();
  return true;
}

FileResult ReadImage(Input& in, DecodedImage& image) {
  std::array<std::uint8_t, kMaxImageSize> bytes;
  std::size_t header = 0, cells = 0;
  if (FileResult r = in.Read(bytes.data(), kImageHeaderSize, header); !r.ok()) return r;
  // The header alone is refused for what it says itself; whole, it calls for its cells.
  FormatFault fault = DecodeImage({bytes.data(), header}, image);
  if (fault == FormatFault::CellsCut) {
    const std::size_t count = std::size_t{bytes[1]} * bytes[2] * bytes[3];
    if (FileResult r = in.Read(bytes.data() + kImageHeaderSize, count, cells); !r.ok()) return r;
    fault = DecodeImage({bytes.data(), header + cells}, image);
  }
  if (fault != FormatFault::None) return {Fault::BadFormat, 0, fault};
  return {};
}

FileResult ReadConfiguration(Input& in, sim::RuleTable& rules) {
  std::array<std::uint8_t, kConfigurationSize> bytes;
  std::size_t got = 0;
  if (FileResult r = in.Read(bytes.data(), bytes.size(), got); !r.ok()) return r;
  if (const FormatFault fault = DecodeConfiguration({bytes.data(), got}, rules); fault != FormatFault::None)
    return {Fault::BadFormat, 0, fault};
  return {};
}

FileResult ReadImageFile(const std::string& path, DecodedImage& image, const ReadRule& rule) {
  Input in;
  if (FileResult r = in.Open(path, rule); !r.ok()) return r;
  return ReadImage(in, image);
}

FileResult ReadConfigurationFile(const std::string& path, sim::RuleTable& rules, const ReadRule& rule) {
  Input in;
  if (FileResult r = in.Open(path, rule); !r.ok()) return r;
  return ReadConfiguration(in, rules);
}

FileResult LoadImage(const ShortText& name, DecodedImage& image) {
  Input in;
  if (FileResult r = in.OpenDos(name); !r.ok()) return r;
  return ReadImage(in, image);
}

FileResult LoadConfiguration(const ShortText& name, sim::RuleTable& rules) {
  Input in;
  if (FileResult r = in.OpenDos(name); !r.ok()) return r;
  return ReadConfiguration(in, rules);
}

void ApplyImage(const DecodedImage& image) {
  sim::generationCounter = 0;
  sim::universe.extents = image.extents;
  sim::universe.current = image.cells;
  sim::universe.next = image.cells;
}

void ApplyConfiguration(const sim::RuleTable& rules) { sim::ruleTable = rules; }

std::uint16_t EncodeImage(const sim::Universe& universe, std::array<std::uint8_t, kMaxImageSize>& out) {
  const sim::UniverseExtents& e = universe.extents;
  std::size_t at = 0;
  out[at++] = kImageMarker;
  out[at++] = e.x;
  out[at++] = e.y;
  out[at++] = e.z;
  for (int x = 1; x <= e.x; ++x)
    for (int y = 1; y <= e.y; ++y)
      for (int z = 1; z <= e.z; ++z) out[at++] = universe.current[sim::SlotIndex(x, y, z)];
  return static_cast<std::uint16_t>(at);
}

void EncodeConfiguration(const sim::RuleTable& rules, std::uint8_t* out) {
  std::memcpy(out, &rules, kConfigurationSize);
}

FileResult SaveProgramFile(const ShortText& name, bool isImage) {
  std::array<std::uint8_t, kMaxImageSize> bytes;
  std::uint16_t count = kConfigurationSize;
  if (isImage) {
    count = EncodeImage(sim::universe, bytes);
  } else {
    EncodeConfiguration(sim::ruleTable, bytes.data());
  }
  platform::DosFile file;
  platform::CreateReplacing(file, name);
  if (const std::int16_t status = platform::IOResult(); status != 0)
    return Failed(Fault::CannotCreate);
  std::uint16_t done = 0;
  platform::BlockWrite(file, bytes.data(), count, done);
  platform::IOResult();
  // The old file gives way only to a complete new one.
  platform::Close(file);
  if (const std::int16_t status = platform::IOResult(); status != 0)
    return Failed(Fault::WriteFailed);
  return {};
}

}  // namespace files
