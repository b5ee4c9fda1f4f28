#include "run/batch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_decode.h"
#include "files/file_formats.h"
#include "notation/life_rule.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/screen_png.h"
#include "screen/main_screen.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "sim/step.h"

namespace run {

namespace {

namespace fs = std::filesystem;

void Say(const std::string& line) { std::fprintf(stderr, "vexa3d-run: %s\n", line.c_str()); }

std::string FaultText(files::FormatFault fault) {
  switch (fault) {
    case files::FormatFault::NoMarker: return "it does not begin with the image marker, the byte 255";
    case files::FormatFault::HeaderCut: return "it ends before its three extents";
    case files::FormatFault::ExtentOutsideGrid: return "an extent is 0 or more than 28";
    case files::FormatFault::CellsCut: return "it ends before all the cells its extents call for";
    case files::FormatFault::ConfigurationCut: return "it is shorter than the 140 bytes of a rule table";
    case files::FormatFault::None: break;
  }
  return "";
}

// The file's bytes, at most `limit` of them; false with the program's notice when it cannot be
// read.
bool ReadFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Say(path + ": DATEI NICHT GEFUNDEN (" + std::strerror(errno) + ")");
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad() || fs::is_directory(path)) {
    Say(path + ": DATEI NICHT GEFUNDEN (it cannot be read as a file)");
    return false;
  }
  if (bytes.size() > limit) bytes.resize(limit);
  return true;
}

// An output file is written beside its place under a name of its own and takes its place only
// when it is complete; whatever fails on the way, nothing half written stays.
class Output {
 public:
  ~Output() { Abandon(); }
  bool Open(const std::string& path) {
    final_ = path;
    std::string pattern = path + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0 || !(file_ = fdopen(fd, "wb"))) {
      if (fd >= 0) close(fd);
      Say(path + ": DATEI KANN NICHT ERSTELLT WERDEN (" + std::strerror(errno) + ")");
      return false;
    }
    temp_ = name.data();
    return true;
  }
  bool Write(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) == size) return true;
    failed_ = true;
    return false;
  }
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Puts the file in its place; false, with the program's notice, when it could not be written.
  bool Commit() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !closed || std::rename(temp_.c_str(), final_.c_str()) != 0) {
      Say(final_ + ": DATEI KANN NICHT ERSTELLT WERDEN (" + std::strerror(errno ? errno : EIO) + ")");
      Abandon();
      return false;
    }
    temp_.clear();
    return true;
  }
  void Abandon() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) std::remove(temp_.c_str());
    temp_.clear();
  }

 private:
  std::string final_, temp_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// A bar on a terminal; nothing where the output goes elsewhere.
class Progress {
 public:
  explicit Progress(std::uint64_t total) : total_(total), shown_(isatty(STDERR_FILENO) && total > 0) {}
  void Done(std::uint64_t done) {
    if (!shown_) return;
    const int width = 40, filled = static_cast<int>(done * width / total_);
    if (filled == last_ && done != total_) return;
    last_ = filled;
    std::fprintf(stderr, "\r[%s%s] %llu/%llu generations", std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), static_cast<unsigned long long>(done),
                 static_cast<unsigned long long>(total_));
    if (done == total_) std::fputc('\n', stderr);
    std::fflush(stderr);
  }

 private:
  std::uint64_t total_;
  bool shown_;
  int last_ = -1;
};

std::string FrameName(std::uint64_t generation, std::uint64_t last) {
  const std::size_t width = std::max<std::size_t>(4, std::to_string(last).size());
  std::string digits = std::to_string(generation);
  return std::string(width - digits.size(), '0') + digits + ".png";
}

std::string CountsLine(std::uint64_t generation) {
  const sim::CellCounts c = sim::CountCells();
  const sim::UniverseExtents& e = sim::universe.extents;
  const std::uint32_t dead = static_cast<std::uint32_t>(e.x) * e.y * e.z - c.blue - c.red - c.green;
  return std::to_string(generation) + "," + std::to_string(c.blue) + "," + std::to_string(c.red) + "," +
         std::to_string(c.green) + "," + std::to_string(dead) + "\n";
}

// The program's picture of the universe as it is now, as "Start" shows it after a generation.
bool WriteFrame(const fs::path& folder, std::uint64_t generation, std::uint64_t last) {
  screen::DrawStatusPanel();
  screen::DrawUniverseInView();
  const fs::path path = folder / FrameName(generation, last);
  if (platform::WriteScreenPng(path.string(), false)) return true;
  Say(path.string() + ": DATEI KANN NICHT ERSTELLT WERDEN (" + std::strerror(errno ? errno : EIO) + ")");
  return false;
}

}  // namespace

int RunGenerations(const RunOptions& o) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFile(o.image, files::kMaxImageSize, bytes)) return 1;
  static files::DecodedImage image;
  if (const files::FormatFault f = files::DecodeImage(bytes, image); f != files::FormatFault::None) {
    Say(o.image + ": FALSCHES DATEIFORMAT (" + FaultText(f) + ")");
    return 1;
  }
  sim::RuleTable rules{};
  const bool ownRules = !o.rules.empty();
  if (ownRules) {
    if (!ReadFile(o.rules, files::kConfigurationSize, bytes)) return 1;
    if (const files::FormatFault f = files::DecodeConfiguration(bytes, rules); f != files::FormatFault::None) {
      Say(o.rules + ": FALSCHES DATEIFORMAT (" + FaultText(f) + ")");
      return 1;
    }
  }
  Output out, counts;
  if (!o.out.empty() && !out.Open(o.out)) return 1;
  if (!o.counts.empty() && !counts.Open(o.counts)) return 1;
  const fs::path frames = o.frames;
  if (!o.frames.empty()) {
    std::error_code error;
    fs::create_directories(frames, error);
    if (error || !fs::is_directory(frames)) {
      Say(o.frames + ": DATEI KANN NICHT ERSTELLT WERDEN (" + error.message() + ")");
      return 1;
    }
  }

  // The program as it starts, on the screen that has no window; then what the menus and dialogs
  // would have set.
  platform::headless::Reset();
  bool written = true;
  const int code = platform::RunGuarded([&] {
    screen::StartUp();
    files::ApplyImage(image);
    if (ownRules) files::ApplyConfiguration(rules);
    sim::displayOptions.infiniteUniverse = o.wrap ? 0 : 1;
    if (!o.neighbours.empty()) {
      for (std::size_t i = 0; i < o.neighbours.size(); ++i) sim::neighbourhoodTable.entries[i] = o.neighbours[i];
      sim::neighbourhoodCycleLength = static_cast<std::uint8_t>(o.neighbours.size());
    }
    if (!o.counts.empty()) written = counts.Write("generation,blue,red,green,dead\n");
    Progress progress(o.generations);
    for (std::uint64_t g = 0; written; ++g) {
      if (g > 0) sim::AdvanceGeneration();
      if (!o.counts.empty()) written = counts.Write(CountsLine(g));
      if (written && !o.frames.empty()) written = WriteFrame(frames, g, o.generations);
      progress.Done(g);
      if (g == o.generations) break;
    }
  });
  if (code != 0) {
    Say("the program ended with exit code " + std::to_string(code));
    return 1;
  }
  if (!written) {
    if (!o.counts.empty()) Say(o.counts + ": DATEI KANN NICHT ERSTELLT WERDEN (" + std::strerror(errno ? errno : EIO) + ")");
    return 1;
  }
  if (!o.out.empty()) {
    static std::array<std::uint8_t, files::kMaxImageSize> encoded;
    const std::uint16_t size = files::EncodeImage(encoded);
    if (!out.Write(encoded.data(), size) || !out.Commit()) return 1;
  }
  if (!o.counts.empty() && !counts.Commit()) return 1;
  return 0;
}

int MakeRules(const RunOptions& o) {
  notation::LifeRule rule;
  std::string why;
  if (!notation::ParseRule(o.lifeRule, rule, why)) {
    Say("'" + o.lifeRule + "': " + why);
    return 1;
  }
  sim::RuleTable table{};
  if (!notation::MakeRuleTable(rule, table, why)) {
    Say("'" + o.lifeRule + "' cannot be made: " + why);
    return 1;
  }
  // A configuration holds no neighbourhood: the run must be told.
  if (rule.neighbourhoodNamed) {
    const std::string letters = notation::NeighboursText(rule.neighbourhood);
    Say("'" + o.lifeRule + "' is a rule of " + std::to_string(sim::NeighbourCount(rule.neighbourhood)) +
        " neighbours: run it with --neighbours " + letters + (letters == "FEC" ? " (the default)" : ""));
  }
  std::array<std::uint8_t, files::kConfigurationSize> bytes;
  files::EncodeConfiguration(table, bytes.data());
  Output file;
  if (!file.Open(o.madeRules) || !file.Write(bytes.data(), bytes.size()) || !file.Commit()) return 1;
  return 0;
}

}  // namespace run
