// The run's files go through the engine's file layer: every input is read and every output
// opened and checked before the first generation, so a bad one costs nothing; outputs are put in
// place only when complete; a stop signal ends the run between two generations.
#include "run/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "files/file_formats.h"
#include "files/file_output.h"
#include "files/stop_signals.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/replacement.h"
#include "platform/screen_png.h"
#include "screen/main_screen.h"
#include "screen/start_up.h"
#include "screen/view_area.h"
#include "sim/model.h"
#include "sim/step.h"
#include "view/view_settings.h"

namespace run {

namespace {

void Say(const std::string& line) { std::fprintf(stderr, "vexa3d-run: %s\n", line.c_str()); }

// The exit code of a file that failed: a stop signal's, or 1.
int Failure(const std::string& name, const files::FileResult& r) {
  if (r.fault == files::Fault::Stopped) return files::StopExitCode(files::StopSignal());
  Say(files::FaultLine(name, r));
  return 1;
}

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
  // A run that ends early leaves the bar's line behind it.
  void Stop() {
    if (shown_ && last_ >= 0) std::fputc('\n', stderr);
    shown_ = false;
  }

 private:
  std::uint64_t total_;
  bool shown_;
  int last_ = -1;
};

// The frames of a run of `last` generations: DIR/0000.png ... with at least four digits.
class Frames {
 public:
  Frames(std::string folder, std::uint64_t last)
      : folder_(std::move(folder)), width_(std::max<std::size_t>(4, std::to_string(last).size())), last_(last) {}

  std::string Path(std::uint64_t generation) const {
    const std::string digits = std::to_string(generation);
    return (std::filesystem::path(folder_) / (std::string(width_ - digits.size(), '0') + digits + ".png")).string();
  }
  // Whether a name in the folder is one the run writes.
  bool IsFrameName(const std::string& name) const {
    if (name.size() != width_ + 4 || name.compare(width_, 4, ".png") != 0) return false;
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < width_; ++i) {
      if (name[i] < '0' || name[i] > '9') return false;
      n = n * 10 + static_cast<std::uint64_t>(name[i] - '0');
    }
    return n <= last_;
  }

  // The folder made where it is missing and shown to take new files; every frame name in it that
  // holds something other than a regular file refused, and every one that is an input's or an
  // output's file. The name that failed is the one returned.
  files::FileResult Check(std::span<const files::FileIdentity> others, std::string& failed) {
    failed = folder_;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    struct stat st{};
    if (::stat(folder_.c_str(), &st) != 0) return files::Failed(files::Fault::CannotCreate, errno);
    if (!S_ISDIR(st.st_mode)) return files::Failed(files::Fault::CannotCreate, ENOTDIR);
    if (const int refused = platform::CheckFolderTakesFiles(folder_); refused != 0)
      return files::Failed(files::Fault::CannotCreate, refused);
    folderId_ = files::IdentityOfTarget(folder_);
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      const std::string name = entry.path().filename().string();
      if (!IsFrameName(name)) continue;
      failed = entry.path().string();
      if (::lstat(failed.c_str(), &st) != 0) continue;
      if (S_ISLNK(st.st_mode)) return files::Failed(files::Fault::LinkThere);
      if (S_ISFIFO(st.st_mode)) return files::Failed(files::Fault::PipeThere);
      if (S_ISDIR(st.st_mode)) return files::Failed(files::Fault::FolderThere);
      if (!S_ISREG(st.st_mode)) return files::Failed(files::Fault::DeviceThere);
      const files::FileIdentity frame = files::IdentityOfTarget(failed);
      for (const files::FileIdentity& other : others)
        if (files::SameFile(frame, other)) return files::Failed(files::Fault::SameFile);
    }
    return {};
  }
  // Whether the output is to be made under one of the frames' names.
  bool Holds(const files::FileIdentity& output) const {
    return output.named && folderId_.exists && output.folderDevice == folderId_.device &&
           output.folderInode == folderId_.inode && IsFrameName(output.name);
  }

  // The program's picture of the universe as it is now, as "Start" shows it after a generation.
  files::FileResult Write(std::uint64_t generation) const {
    screen::DrawStatusPanel();
    screen::DrawUniverseInView();
    std::vector<std::uint8_t> png;
    if (!platform::EncodeScreenPng(png, false)) return files::Failed(files::Fault::NotEncoded);
    return files::WriteWholeFile(Path(generation), png.data(), png.size());
  }

 private:
  std::string folder_;
  std::size_t width_;
  std::uint64_t last_;
  files::FileIdentity folderId_;
};

std::string CountsLine(std::uint64_t generation) {
  const sim::CellCounts c = sim::CountCells();
  const sim::UniverseExtents& e = sim::universe.extents;
  const std::uint32_t dead = static_cast<std::uint32_t>(e.x) * e.y * e.z - c.blue - c.red - c.green;
  return std::to_string(generation) + "," + std::to_string(c.blue) + "," + std::to_string(c.red) + "," +
         std::to_string(c.green) + "," + std::to_string(dead) + "\n";
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
  }
  return "a signal";
}

}  // namespace

int RunGenerations(const RunOptions& o) {
  std::vector<files::FileIdentity> inputs;
  static files::DecodedImage image;
  {
    files::Input in;
    files::FileResult r = in.Open(o.image);
    if (r.ok()) r = files::ReadImage(in, image);
    if (!r.ok()) return Failure(o.image, r);
    inputs.push_back(in.Identity());
  }
  sim::RuleTable rules{};
  const bool ownRules = !o.rules.empty();
  if (ownRules) {
    files::Input in;
    files::FileResult r = in.Open(o.rules);
    if (r.ok()) r = files::ReadConfiguration(in, rules);
    if (!r.ok()) return Failure(o.rules, r);
    inputs.push_back(in.Identity());
  }

  // Every output is opened and checked before the first generation.
  files::Output out, counts;
  struct Named {
    const std::string& name;
    files::Output& output;
  };
  std::vector<Named> outputs;
  if (!o.out.empty()) outputs.push_back({o.out, out});
  if (!o.counts.empty()) outputs.push_back({o.counts, counts});
  std::vector<files::FileIdentity> ids;
  for (const Named& n : outputs) {
    if (const files::FileResult r = n.output.Open(n.name); !r.ok()) return Failure(n.name, r);
    ids.push_back(n.output.Identity());
  }
  if (const int clash = files::FirstSameFile(inputs, ids); clash >= 0)
    return Failure(outputs[static_cast<std::size_t>(clash)].name, files::Failed(files::Fault::SameFile));
  Frames frames(o.frames, o.generations);
  if (!o.frames.empty()) {
    std::vector<files::FileIdentity> others = inputs;
    others.insert(others.end(), ids.begin(), ids.end());
    std::string failed;
    if (const files::FileResult r = frames.Check(others, failed); !r.ok()) return Failure(failed, r);
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (frames.Holds(ids[i])) return Failure(outputs[i].name, files::Failed(files::Fault::SameFile));
  }

  // The program as it starts, on the screen that has no window; then what the menus and dialogs
  // would have set.
  platform::headless::Reset();
  int failure = 0;
  std::uint64_t finished = 0;
  bool complete = false;
  Progress progress(o.generations);
  const int code = platform::RunGuarded([&] {
    screen::StartUp();
    files::ApplyImage(image);
    view::ComputeViewTransform();
    if (ownRules) files::ApplyConfiguration(rules);
    sim::displayOptions.infiniteUniverse = o.wrap ? 0 : 1;
    if (!o.neighbours.empty()) {
      for (std::size_t i = 0; i < o.neighbours.size(); ++i) sim::neighbourhoodTable.entries[i] = o.neighbours[i];
      sim::neighbourhoodCycleLength = static_cast<std::uint8_t>(o.neighbours.size());
    }
    if (counts.IsOpen())
      if (const files::FileResult r = counts.Write("generation,blue,red,green,dead\n"); !r.ok()) {
        failure = Failure(o.counts, r);
        counts.Abandon();
        return;
      }
    // A generation is finished when every output has it: its frame, then its line of counts.
    for (std::uint64_t g = 0;; ++g) {
      if (g > 0) sim::AdvanceGeneration();
      if (!o.frames.empty())
        if (const files::FileResult r = frames.Write(g); !r.ok()) {
          failure = Failure(frames.Path(g), r);
          return;
        }
      if (counts.IsOpen())
        if (const files::FileResult r = counts.Write(CountsLine(g)); !r.ok()) {
          failure = Failure(o.counts, r);
          counts.Abandon();
          return;
        }
      finished = g;
      progress.Done(g);
      if (g == o.generations) break;
      if (files::StopRequested()) return;
    }
    complete = true;
  });
  progress.Stop();
  if (code != 0) {
    Say("the program ended with exit code " + std::to_string(code));
    return 1;
  }
  // What is complete is kept, whatever else failed: the counts up to the last generation
  // finished, and the image once the last generation asked for is done.
  if (counts.IsOpen())
    if (const files::FileResult r = counts.Commit(); !r.ok()) failure = Failure(o.counts, r);
  if (complete && out.IsOpen()) {
    std::array<std::uint8_t, files::kMaxImageSize> encoded;
    const std::uint16_t size = files::EncodeImage(sim::universe, encoded);
    files::FileResult r = out.Write(encoded.data(), size);
    if (r.ok()) r = out.Commit();
    if (!r.ok()) failure = Failure(o.out, r);
  }
  if (failure != 0) return failure;
  if (!complete) {
    const int signal = files::StopSignal();
    Say("stopped by " + std::string(SignalName(signal)) + " after generation " + std::to_string(finished) + " of " +
        std::to_string(o.generations));
    return files::StopExitCode(signal);
  }
  return 0;
}

int MakeRules(const RunOptions& o) {
  // A rule that cannot be read or made is a command line the runner does not understand, as a
  // bad neighbourhood is; only the file it writes can fail as a file.
  sim::RuleTable table{};
  std::vector<sim::NeighbourhoodEntry> cycle;
  std::string why;
  if (!notation::MakeRunRule(o.lifeRule, cycle, table, why)) {
    Say(why);
    return 2;
  }
  // A configuration holds no neighbourhood: the run must be told the one the rule names.
  if (!cycle.empty()) {
    const std::string letters = notation::NeighboursText(cycle[0]);
    Say("'" + o.lifeRule + "' is a rule of " + std::to_string(sim::NeighbourCount(cycle[0])) +
        " neighbours: run it with --neighbours " + letters + (letters == "FEC" ? " (the default)" : ""));
  }
  std::array<std::uint8_t, files::kConfigurationSize> bytes;
  files::EncodeConfiguration(table, bytes.data());
  files::Output file;
  files::FileResult r = file.Open(o.madeRules);
  if (r.ok()) r = file.Write(bytes.data(), bytes.size());
  if (r.ok()) r = file.Commit();
  return r.ok() ? 0 : Failure(o.madeRules, r);
}

}  // namespace run
