// The run's files go through the engine's file layer: every input is read and every output
// opened and checked before the first generation, so a bad one costs nothing; outputs are put in
// place only when complete; a stop signal ends the run between two generations.
#include "run/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/outputs.h"
#include "cli/say.h"
#include "files/file_formats.h"
#include "files/named_images.h"
#include "files/file_output.h"
#include "files/npy.h"
#include "files/ply.h"
#include "files/rle3.h"
#include "files/vox.h"
#include "files/stop_signals.h"
#include "notation/neighbours.h"
#include "notation/rule_maker.h"
#include "platform/console.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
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

constexpr const char* kProgram = "vexa3d-run";
void Say(const std::string& text) { cli::Say(kProgram, text); }
int Failure(const std::string& name, const files::FileResult& r) { return cli::Failure(kProgram, name, r); }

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

// A numbered file of each generation in a folder: DIR/0000.png or DIR/0000.vox ..., with at
// least four digits and as many as the run's last generation needs.
class Sequence {
 public:
  Sequence(std::string folder, std::uint64_t last, std::string extension, std::string files)
      : folder_(std::move(folder)),
        extension_(std::move(extension)),
        files_(std::move(files)),
        width_(std::max<std::size_t>(4, std::to_string(last).size())) {}

  const std::string& Folder() const { return folder_; }
  std::string Path(std::uint64_t generation) const {
    const std::string digits = std::to_string(generation);
    return (std::filesystem::path(folder_) / (std::string(width_ - digits.size(), '0') + digits + extension_)).string();
  }
  // Whether a name in the folder is one such a sequence writes, of any run: four or more digits
  // and the extension.
  bool IsSequenceName(const std::string& name) const {
    const std::size_t digits = name.size() - std::min(name.size(), extension_.size());
    if (digits < 4 || name.compare(digits, extension_.size(), extension_) != 0) return false;
    return std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                       [](char c) { return c >= '0' && c <= '9'; });
  }

  // The folder made where it is missing and shown to take new files. A sequence name in it that
  // holds something other than a regular file is refused, as is one that is an input's or an
  // output's file; the regular files are an earlier run's, refused unless `force` lets
  // RemoveEarlier take them away. The name that failed is the one returned, with the reason.
  files::FileResult Check(std::span<const files::FileIdentity> others, bool force, std::string& failed,
                          std::string& reason) {
    failed = folder_;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    struct stat st{};
    if (::stat(folder_.c_str(), &st) != 0) return files::Failed(files::Fault::CannotCreate, errno);
    if (!S_ISDIR(st.st_mode)) return files::Failed(files::Fault::CannotCreate, ENOTDIR);
    if (const int refused = platform::CheckFolderTakesFiles(folder_); refused != 0)
      return files::Failed(files::Fault::CannotCreate, refused);
    folderId_ = files::IdentityOfTarget(folder_);
    earlier_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
      const std::string name = entry.path().filename().string();
      if (!IsSequenceName(name)) continue;
      failed = entry.path().string();
      if (::lstat(failed.c_str(), &st) != 0) continue;
      if (S_ISLNK(st.st_mode)) return files::Failed(files::Fault::LinkThere);
      if (S_ISFIFO(st.st_mode)) return files::Failed(files::Fault::PipeThere);
      if (S_ISDIR(st.st_mode)) return files::Failed(files::Fault::FolderThere);
      if (!S_ISREG(st.st_mode)) return files::Failed(files::Fault::DeviceThere);
      const files::FileIdentity file = files::IdentityOfTarget(failed);
      for (const files::FileIdentity& other : others)
        if (files::SameFile(file, other)) return files::Failed(files::Fault::SameFile);
      earlier_.push_back(name);
    }
    if (!earlier_.empty() && !force) {
      std::sort(earlier_.begin(), earlier_.end());
      failed = folder_;
      reason = "it holds " + std::to_string(earlier_.size()) + " " + files_ + " of an earlier run (" +
               earlier_.front() + (earlier_.size() > 1 ? " ... " + earlier_.back() : "") +
               "), which --force removes first";
      return files::Failed(files::Fault::CannotCreate);
    }
    return {};
  }
  // With --force, once every file of the run is checked: the earlier run's files go, so that
  // the folder holds this run's alone.
  files::FileResult RemoveEarlier(std::string& failed) {
    for (const std::string& name : earlier_) {
      failed = (std::filesystem::path(folder_) / name).string();
      if (::unlink(failed.c_str()) != 0 && errno != ENOENT) return files::Failed(files::Fault::CannotCreate, errno);
    }
    earlier_.clear();
    return {};
  }
  // Whether the output is to be made under a name such a sequence writes.
  bool Holds(const files::FileIdentity& output) const {
    return output.named && folderId_.exists && output.folderDevice == folderId_.device &&
           output.folderInode == folderId_.inode && IsSequenceName(output.name);
  }

  files::FileResult Write(std::uint64_t generation, const std::vector<std::uint8_t>& bytes) const {
    return files::WriteWholeFile(Path(generation), bytes.data(), bytes.size());
  }

 private:
  std::string folder_, extension_, files_;
  std::size_t width_;
  files::FileIdentity folderId_;
  std::vector<std::string> earlier_;
};

std::string CountsLine(std::uint64_t generation) {
  const sim::CellCounts c = sim::CountCells();
  const sim::UniverseExtents& e = sim::universe.extents;
  // The dead cells are what remains: 10 x 10 x 10 cells with 5 blue, 3 red and 2 green leave 990.
  const std::uint32_t dead = static_cast<std::uint32_t>(e.x) * e.y * e.z - c.blue - c.red - c.green;
  return std::to_string(generation) + "," + std::to_string(c.blue) + "," + std::to_string(c.red) + "," +
         std::to_string(c.green) + "," + std::to_string(dead) + "\n";
}

// The image by its name: Golly's RLE3 or the program's own. 0, or the exit code of its refusal.
int ReadRunImage(const std::string& path, files::DecodedImage& image, std::vector<files::FileIdentity>& inputs) {
  files::Input in;
  std::string why;
  files::FileResult r = in.Open(path);
  if (r.ok()) r = files::ReadNamedImage(in, path, image, why);
  if (!why.empty()) {
    Say(files::FaultLine(path, r.fault, why));
    return 1;
  }
  if (!r.ok()) return Failure(path, r);
  inputs.push_back(in.Identity());
  return 0;
}

}  // namespace

int RunGenerations(const RunOptions& o) {
  if (!o.caution.empty()) Say(o.caution);
  std::vector<files::FileIdentity> inputs;
  static files::DecodedImage image;
  if (const int refused = ReadRunImage(o.image, image, inputs); refused != 0) return refused;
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
  const bool rle3 = !o.out.empty() && NamesRle3(o.out);
  const std::string redName = rle3 ? files::StateFileName(o.out, "red") : "";
  const std::string greenName = rle3 ? files::StateFileName(o.out, "green") : "";
  const std::string voxFile = NamesVoxFile(o.vox) ? o.vox : "";
  files::Output out, red, green, counts, vox, ply, npy;
  std::vector<cli::NamedOutput> outputs;
  for (const cli::NamedOutput& n :
       {cli::NamedOutput{o.out, out}, cli::NamedOutput{redName, red}, cli::NamedOutput{greenName, green},
        cli::NamedOutput{o.counts, counts}, cli::NamedOutput{voxFile, vox}, cli::NamedOutput{o.ply, ply},
        cli::NamedOutput{o.npy, npy}})
    if (!n.name.empty()) outputs.push_back(n);
  std::vector<files::FileIdentity> ids;
  if (const int code = cli::OpenOutputs(kProgram, outputs, inputs, ids); code != 0) return code;
  Sequence frames(o.frames, o.generations, ".png", "frames");
  Sequence voxels(voxFile.empty() ? o.vox : "", o.generations, ".vox", "voxel files");
  std::vector<Sequence*> sequences;
  if (!o.frames.empty()) sequences.push_back(&frames);
  if (!voxels.Folder().empty()) sequences.push_back(&voxels);
  std::vector<files::FileIdentity> others = inputs;
  others.insert(others.end(), ids.begin(), ids.end());
  for (Sequence* sequence : sequences) {
    std::string failed, reason;
    if (const files::FileResult r = sequence->Check(others, o.force, failed, reason); !r.ok()) {
      if (reason.empty()) return Failure(failed, r);
      Say(files::FaultLine(failed, r.fault, reason));
      return 1;
    }
    for (std::size_t i = 0; i < ids.size(); ++i)
      if (sequence->Holds(ids[i])) return Failure(outputs[i].name, files::Failed(files::Fault::SameFile));
  }
  for (Sequence* sequence : sequences) {
    std::string failed;
    if (const files::FileResult r = sequence->RemoveEarlier(failed); !r.ok()) return Failure(failed, r);
  }

  // The program as it starts, on the screen that has no window; then what the menus and dialogs
  // would have set.
  platform::headless::Reset();
  int failure = 0;
  std::uint64_t finished = 0;
  bool complete = false;
  Progress progress(o.generations);
  files::Palette palette{};
  const int code = platform::RunGuarded([&] {
    screen::StartUp();
    palette = files::PresentedPalette();
    files::ApplyImage(image);
    if (o.view) {
      view::viewSettings.turnAngle = static_cast<std::int16_t>(o.view->turn);
      view::viewSettings.tiltAngle = static_cast<std::int16_t>(o.view->tilt);
      view::viewSettings.zoom = static_cast<std::int16_t>(o.view->zoom);
      view::viewSettings.distance = static_cast<std::uint16_t>(o.view->distance);
    }
    sim::displayOptions.gridShown = o.grid ? 1 : 0;
    view::ComputeViewTransform();
    if (ownRules) files::ApplyConfiguration(rules);
    if (o.notedRules) files::ApplyConfiguration(*o.notedRules);
    sim::displayOptions.infiniteUniverse = o.wrap ? 0 : 1;
    if (!o.neighbours.empty())
      sim::SetNeighbourhoodCycle(o.neighbours, sim::neighbourhoodTable, sim::neighbourhoodCycleLength);
    const auto fail = [&](const std::string& name, files::Output* output, const files::FileResult& r) {
      failure = Failure(name, r);
      if (output) output->Abandon();
    };
    if (counts.IsOpen())
      if (const files::FileResult r = counts.Write("generation,blue,red,green,dead\n"); !r.ok())
        return fail(o.counts, &counts, r);
    if (npy.IsOpen()) {
      const std::vector<std::uint8_t> header = files::NpyHeader(o.generations + 1, sim::universe.extents);
      if (const files::FileResult r = npy.Write(header.data(), header.size()); !r.ok()) return fail(o.npy, &npy, r);
    }
    // A generation is finished when every output has it: its frame, its voxels, its line of
    // counts and its cells in the array. Frames, voxels and counts are of every N-th only.
    std::vector<std::uint8_t> bytes;
    for (std::uint64_t g = 0;; ++g) {
      if (g > 0) sim::AdvanceGeneration();
      const bool shown = g % o.every == 0;
      if (shown && !o.frames.empty()) {
        screen::DrawStatusPanel();
        screen::DrawUniverseInView();
        files::FileResult r = files::Failed(files::Fault::NotEncoded);
        if (platform::EncodeScreenPng(bytes, false)) r = frames.Write(g, bytes);
        if (!r.ok()) return fail(frames.Path(g), nullptr, r);
      }
      if (shown && !voxels.Folder().empty())
        if (const files::FileResult r = voxels.Write(g, files::EncodeVox(sim::universe, palette)); !r.ok())
          return fail(voxels.Path(g), nullptr, r);
      if (shown && counts.IsOpen())
        if (const files::FileResult r = counts.Write(CountsLine(g)); !r.ok()) return fail(o.counts, &counts, r);
      if (npy.IsOpen()) {
        bytes.clear();
        files::AppendNpyGeneration(sim::universe, bytes);
        if (const files::FileResult r = npy.Write(bytes.data(), bytes.size()); !r.ok()) return fail(o.npy, &npy, r);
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
  // finished, and what shows the last generation (the image, its voxels, its mesh, the array of
  // them all) once that generation is done.
  if (counts.IsOpen())
    if (const files::FileResult r = counts.Commit(); !r.ok()) failure = Failure(o.counts, r);
  const auto put = [&](const std::string& name, files::Output& output, const std::vector<std::uint8_t>& bytes) {
    files::FileResult r = output.Write(bytes.data(), bytes.size());
    if (r.ok()) r = output.Commit();
    if (!r.ok()) failure = Failure(name, r);
  };
  if (complete && out.IsOpen() && !rle3) {
    std::array<std::uint8_t, files::kMaxImageSize> encoded;
    const std::uint16_t size = files::EncodeImage(sim::universe, encoded);
    put(o.out, out, std::vector<std::uint8_t>(encoded.begin(), encoded.begin() + size));
  }
  if (complete && rle3) {
    // The rule is named only where the table is exactly a Golly rule on the one neighbourhood.
    files::Rle3Notes notes;
    if (sim::neighbourhoodCycleLength == 1)
      notes.rule = notation::GollyRuleOf(sim::ruleTable, sim::neighbourhoodTable.entries[0]);
    notes.generation = o.generations;
    for (const files::NamedText& file : files::EncodeRle3Files(sim::universe, o.out, notes)) {
      files::Output& output = file.name == redName ? red : file.name == greenName ? green : out;
      put(file.name, output, std::vector<std::uint8_t>(file.text.begin(), file.text.end()));
    }
  }
  if (complete && vox.IsOpen()) put(o.vox, vox, files::EncodeVox(sim::universe, palette));
  if (complete && ply.IsOpen()) put(o.ply, ply, files::EncodePly(sim::universe, palette));
  if (complete && npy.IsOpen())
    if (const files::FileResult r = npy.Commit(); !r.ok()) failure = Failure(o.npy, r);
  if (failure != 0) return failure;
  if (!complete) {
    const int signal = files::StopSignal();
    Say("stopped by " + std::string(cli::SignalName(signal)) + " after generation " + std::to_string(finished) + " of " +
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
  std::string caution;
  if (!notation::MakeRunRule(o.lifeRule, cycle, table, why, &caution)) {
    Say(why);
    return 2;
  }
  if (!caution.empty()) Say(caution);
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
