// vexa3d-run under bad input and faults, as a user meets them: each case a command in a folder of
// its own, with the exit code, the whole of standard error (and standard output where it is an
// output), and every entry the folder holds afterwards with what it is and its bytes. Nothing that
// was not named is replaced, nothing is read beyond need, nothing half written stays, and each
// fault is one line naming the file that failed. The cases that need root (devices) run in a
// mount namespace of their own, on a /dev of their own.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/ioctl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run_support.h"

namespace {

namespace fs = std::filesystem;

using run_test::Bytes;
using run_test::Ran;
using run_test::RunSetup;

enum class Is { File, Png, Link, Pipe, Folder, Socket, Device };

const char* Name(Is is) {
  switch (is) {
    case Is::File: return "a file";
    case Is::Png: return "a PNG file";
    case Is::Link: return "a link";
    case Is::Pipe: return "a named pipe";
    case Is::Folder: return "a folder";
    case Is::Socket: return "a socket";
    case Is::Device: return "a device";
  }
  return "";
}

// What stands at a path afterwards: a file with these bytes (where given), a link to this target.
struct Stands {
  std::string path;
  Is is;
  std::optional<std::string> bytes;  // a file's bytes; a link's target
};

// What stands at the path; a link's target, and where asked for a file's bytes, in bytes.
std::string WhatStands(const fs::path& path, bool wantBytes, std::string& bytes) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) {
    bytes = fs::read_symlink(path).string();
    return Name(Is::Link);
  }
  if (S_ISREG(st.st_mode)) {
    std::ifstream in(path, std::ios::binary);
    std::string start(8, '\0');
    in.read(start.data(), 8);
    if (wantBytes) bytes = Bytes(path);
    // A PNG written whole ends with its IEND chunk.
    std::string end(8, '\0');
    in.seekg(-8, std::ios::end);
    in.read(end.data(), 8);
    const bool png = start == "\x89PNG\r\n\x1a\n" && end == "IEND\xAE\x42\x60\x82";
    return png ? Name(Is::Png) : Name(Is::File);
  }
  if (S_ISDIR(st.st_mode)) return Name(Is::Folder);
  if (S_ISFIFO(st.st_mode)) return Name(Is::Pipe);
  if (S_ISSOCK(st.st_mode)) return Name(Is::Socket);
  return Name(Is::Device);
}

// A program at the other end of a named pipe for the length of one case.
class PipePartner {
 public:
  virtual ~PipePartner() = default;
  // The run is over: the partner lets go and tells what it read, if it reads.
  virtual std::string Finish() = 0;
};

// Holds the pipe open for reading from before the run (so the run finds a reader) and reads
// everything that comes until the run is over.
class PipeReader : public PipePartner {
 public:
  explicit PipeReader(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {
    thread_ = std::thread([this] {
      for (;;) {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, 20);
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0) {
          got_.append(buffer, static_cast<std::size_t>(n));
        } else if (done_) {
          return;
        }
      }
    });
  }
  std::string Finish() override {
    done_ = true;
    thread_.join();
    ::close(fd_);
    return got_;
  }

 private:
  int fd_;
  std::atomic<bool> done_{false};
  std::string got_;
  std::thread thread_;
};

// Opens the pipe for writing as a writer does (waiting for the run to read it), writes the bytes
// and closes it.
class PipeWriter : public PipePartner {
 public:
  PipeWriter(const fs::path& path, std::string bytes) : path_(path) {
    thread_ = std::thread([this, bytes] {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) {}
      ::close(fd);
    });
  }
  std::string Finish() override {
    // A writer whose reader never came is let go.
    ::close(::open(path_.c_str(), O_RDONLY | O_NONBLOCK));
    thread_.join();
    return "";
  }

 private:
  fs::path path_;
  std::thread thread_;
};

struct Case {
  const char* what;
  std::function<void(const fs::path&, std::unique_ptr<PipePartner>&)> make;
  std::vector<std::string> args;
  int code;
  std::string errors;
  std::vector<Stands> after;  // every entry of the folder afterwards, SUPPE.BLD aside
  std::string out = {};       // standard output
  std::string piped = {};     // what a pipe partner read
  RunSetup setup = {};
};

std::string FixtureBytes(const std::string& name) { return Bytes(fs::path(VEXA_RUN_FIXTURES) / name); }

// Every entry below the folder by its path relative to it, links not followed.
std::map<std::string, fs::path> Entries(const fs::path& folder) {
  std::map<std::string, fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    out[it->path().lexically_relative(folder).string()] = it->path();
  return out;
}

// Runs the case in the folder; the differences from what it expects, "" when there are none.
std::string Check(const Case& c, const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "SUPPE.BLD", folder / "SUPPE.BLD");
  std::unique_ptr<PipePartner> partner;
  if (c.make) c.make(folder, partner);
  std::vector<std::string> args = c.args;
  args.insert(args.begin(), VEXA3D_RUN);
  const Ran ran = run_test::RunIn(folder, args, c.setup);
  const std::string piped = partner ? partner->Finish() : "";

  std::string wrong;
  auto differs = [&wrong](const std::string& what, const std::string& found, const std::string& wanted) {
    if (found != wanted) wrong += "  " + what + ": '" + found + "', not '" + wanted + "'\n";
  };
  differs("exit code", ran.signal ? "signal " + std::to_string(ran.signal) : std::to_string(ran.code),
          std::to_string(c.code));
  differs("standard error", ran.errors, c.errors);
  differs("standard output", ran.out, c.out);
  differs("what the pipe's partner read", piped, c.piped);
  std::map<std::string, fs::path> left = Entries(folder);
  std::vector<Stands> after = c.after;
  after.push_back({"SUPPE.BLD", Is::File, FixtureBytes("SUPPE.BLD")});
  for (const Stands& s : after) {
    std::string bytes;
    const fs::path path = s.path.front() == '/' ? fs::path(s.path) : folder / s.path;
    differs("at " + s.path, WhatStands(path, s.bytes.has_value(), bytes), Name(s.is));
    if (s.bytes) differs("the bytes at " + s.path, bytes, *s.bytes);
    left.erase(s.path);
  }
  for (const auto& [name, path] : left) wrong += "  left behind: " + name + "\n";
  return wrong.empty() ? "" : std::string(c.what) + ":\n" + wrong;
}

void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::close(fd);
}

// What the runner writes for the fixture in a folder of nothing else: the image after N
// generations and the counts.
struct Reference {
  std::string image, counts;
};

Reference RunReference(const fs::path& folder, const std::vector<std::string>& more) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "SUPPE.BLD", folder / "SUPPE.BLD");
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "../e2e/files/REGELN.KFG", folder / "REGELN.KFG");
  std::vector<std::string> args = {VEXA3D_RUN, "SUPPE.BLD", "--out", "R.BLD", "--counts", "R.CSV"};
  args.insert(args.end(), more.begin(), more.end());
  const Ran ran = run_test::RunIn(folder, args);
  EXPECT_EQ(ran.code, 0) << ran.errors;
  return {Bytes(folder / "R.BLD"), Bytes(folder / "R.CSV")};
}

class RunFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pipe partner let go writes into a pipe nobody reads.
    std::signal(SIGPIPE, SIG_IGN);
    std::string pattern = (fs::temp_directory_path() / "vexa-run-faults-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    five_ = RunReference(root_ / "reference", {"--generations", "5"});
    fiveByRules_ = RunReference(root_ / "reference", {"--generations", "5", "--rules", "REGELN.KFG"});
    many_ = RunReference(root_ / "reference", {"--generations", "300"});
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root_);
  }

  fs::path root_;
  Reference five_, fiveByRules_, many_;
};

const std::string kFolderThere = ": DATEI KANN NICHT ERSTELLT WERDEN (a folder stands there)\n";
const std::string kSameFile =
    ": DATEI KANN NICHT ERSTELLT WERDEN (another input or output of the run is this same file)\n";
const std::string kHeader = "generation,blue,red,green,dead\n";

TEST_F(RunFaults, EachCaseEndsAsItShouldAndLeavesWhatItShould) {
  const std::string suppe = FixtureBytes("SUPPE.BLD");
  const std::string rules = FixtureBytes("../e2e/files/REGELN.KFG");
  auto pipe = [](const char* name) {
    return [name](const fs::path& f, std::unique_ptr<PipePartner>&) { ::mkfifo((f / name).c_str(), 0600); };
  };
  auto folderAt = [](const char* name) {
    return [name](const fs::path& f, std::unique_ptr<PipePartner>&) { fs::create_directories(f / name); };
  };
  RunSetup fromStandardInput;
  fromStandardInput.input = true;
  fromStandardInput.inputBytes = suppe;
  RunSetup imageAndRulesFromStandardInput = fromStandardInput;
  imageAndRulesFromStandardInput.inputBytes += rules;
  RunSetup framesTooLarge;
  framesTooLarge.fileSizeLimit = 4000;  // a frame is larger, the counts of a few generations not
  RunSetup countsTooLarge;
  countsTooLarge.fileSizeLimit = 3000;   // the image fits, the counts of 300 generations do not
  RunSetup imageTooLarge;
  imageTooLarge.fileSizeLimit = 500;     // the counts of five generations fit, the image does not

  const std::vector<Case> cases = {
      // Outputs: written as what stands at the name allows.
      {"a named pipe as --out, with a program reading it",
       [](const fs::path& f, std::unique_ptr<PipePartner>& p) {
         ::mkfifo((f / "P").c_str(), 0600);
         p = std::make_unique<PipeReader>(f / "P");
       },
       {"SUPPE.BLD", "--generations", "5", "--out", "P"}, 0, "", {{"P", Is::Pipe, {}}}, "", five_.image},
      {"--counts into a named pipe no program reads", pipe("P"), {"SUPPE.BLD", "--generations", "5", "--counts", "P"},
       1, "vexa3d-run: P: DATEI KANN NICHT ERSTELLT WERDEN (no program reads the pipe)\n", {{"P", Is::Pipe, {}}}},
      {"--counts - to standard output, a pipe", {}, {"SUPPE.BLD", "--generations", "300", "--counts", "-"}, 0, "", {},
       many_.counts},
      {"--counts into a named pipe, with a program reading it",
       [](const fs::path& f, std::unique_ptr<PipePartner>& p) {
         ::mkfifo((f / "P").c_str(), 0600);
         p = std::make_unique<PipeReader>(f / "P");
       },
       {"SUPPE.BLD", "--generations", "300", "--counts", "P"}, 0, "", {{"P", Is::Pipe, {}}}, "", many_.counts},
      {"--out - to standard output", {}, {"SUPPE.BLD", "--generations", "5", "--out", "-"}, 0, "", {}, five_.image},
      {"--out and --counts both to standard output", {},
       {"SUPPE.BLD", "--generations", "5", "--out", "-", "--counts", "-"}, 1, "vexa3d-run: -" + kSameFile, {}},
      {"--out naming a folder, before a hundred million generations", folderAt("D"),
       {"SUPPE.BLD", "--generations", "100000000", "--counts", "C.CSV", "--out", "D"}, 1, "vexa3d-run: D" + kFolderThere,
       {{"D", Is::Folder, {}}}},
      {"--out and --counts naming one file", {}, {"SUPPE.BLD", "--generations", "5", "--out", "X", "--counts", "X"}, 1,
       "vexa3d-run: X" + kSameFile, {}},
      {"--out over the image it runs", {}, {"SUPPE.BLD", "--generations", "5", "--out", "SUPPE.BLD"}, 1,
       "vexa3d-run: SUPPE.BLD" + kSameFile, {}},
      {"--counts through a link to the rules",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "../e2e/files/REGELN.KFG", f / "REGELN.KFG");
         fs::create_symlink("REGELN.KFG", f / "L.CSV");
       },
       {"SUPPE.BLD", "--rules", "REGELN.KFG", "--generations", "5", "--counts", "L.CSV"}, 1,
       "vexa3d-run: L.CSV" + kSameFile, {{"REGELN.KFG", Is::File, rules}, {"L.CSV", Is::Link, "REGELN.KFG"}}},
      {"--out in a missing folder, with --counts", {},
       {"SUPPE.BLD", "--generations", "5", "--counts", "C.CSV", "--out", "fehlt/O.BLD"}, 1,
       "vexa3d-run: fehlt/O.BLD: DATEI KANN NICHT ERSTELLT WERDEN (No such file or directory)\n", {}},
      {"--counts over a read-only file",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         std::ofstream(f / "R.CSV") << "alt";
         fs::permissions(f / "R.CSV", fs::perms(0444));
       },
       {"SUPPE.BLD", "--generations", "5", "--counts", "R.CSV"}, 1,
       "vexa3d-run: R.CSV: DATEI KANN NICHT ERSTELLT WERDEN (Permission denied)\n", {{"R.CSV", Is::File, "alt"}}},
      {"--out over a socket", [](const fs::path& f, std::unique_ptr<PipePartner>&) { MakeSocket(f / "S"); },
       {"SUPPE.BLD", "--generations", "5", "--out", "S"}, 1,
       "vexa3d-run: S: DATEI KANN NICHT ERSTELLT WERDEN (a device or socket stands there that takes no stream)\n",
       {{"S", Is::Socket, {}}}},
      {"--out over a file and --counts through a link to one, both kept as links and files",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         std::ofstream(f / "O.BLD") << "alt";
         fs::create_directories(f / "anderswo");
         std::ofstream(f / "anderswo" / "c.csv") << "alt";
         fs::create_symlink("anderswo/c.csv", f / "C.CSV");
       },
       {"SUPPE.BLD", "--generations", "5", "--out", "O.BLD", "--counts", "C.CSV"}, 0, "",
       {{"O.BLD", Is::File, five_.image},
        {"anderswo", Is::Folder, {}},
        {"anderswo/c.csv", Is::File, five_.counts},
        {"C.CSV", Is::Link, "anderswo/c.csv"}}},
      {"--make-rules into a folder", folderAt("D"), {"--make-rules", "S4,5/B5", "D"}, 1,
       "vexa3d-run: D" + kFolderThere, {{"D", Is::Folder, {}}}},
      // Inputs: regular files and pipes, no further than the format uses.
      {"a folder as the image", folderAt("D"), {"D", "--generations", "1"}, 1,
       "vexa3d-run: D: DATEI NICHT GEFUNDEN (it is a folder)\n", {{"D", Is::Folder, {}}}},
      {"a folder as the rules", folderAt("D"), {"SUPPE.BLD", "--rules", "D", "--generations", "1"}, 1,
       "vexa3d-run: D: DATEI NICHT GEFUNDEN (it is a folder)\n", {{"D", Is::Folder, {}}}},
      {"a socket as the image", [](const fs::path& f, std::unique_ptr<PipePartner>&) { MakeSocket(f / "S"); },
       {"S", "--generations", "1"}, 1,
       "vexa3d-run: S: DATEI NICHT GEFUNDEN (it is a device or a socket, not a file or a pipe)\n",
       {{"S", Is::Socket, {}}}},
      {"a named pipe with a program writing the image",
       [suppe](const fs::path& f, std::unique_ptr<PipePartner>& p) {
         ::mkfifo((f / "P").c_str(), 0600);
         p = std::make_unique<PipeWriter>(f / "P", suppe);
       },
       {"P", "--generations", "5", "--out", "O.BLD"}, 0, "", {{"P", Is::Pipe, {}}, {"O.BLD", Is::File, five_.image}}},
      {"a named pipe that no program writes into", pipe("P"), {"P", "--generations", "5", "--out", "O.BLD"}, 1,
       "vexa3d-run: P: DATEI NICHT GEFUNDEN (no program wrote into the pipe)\n", {{"P", Is::Pipe, {}}}},
      {"a named pipe whose writer writes nothing",
       [](const fs::path& f, std::unique_ptr<PipePartner>& p) {
         ::mkfifo((f / "P").c_str(), 0600);
         p = std::make_unique<PipeWriter>(f / "P", "");
       },
       {"P", "--generations", "5"}, 1,
       "vexa3d-run: P: FALSCHES DATEIFORMAT (it does not begin with the image marker, the byte 255)\n",
       {{"P", Is::Pipe, {}}}},
      {"the image from standard input", {}, {"-", "--generations", "5", "--out", "O.BLD"}, 0, "",
       {{"O.BLD", Is::File, five_.image}}, "", "", fromStandardInput},
      {"the image and then the rules from standard input", {},
       {"-", "--rules", "-", "--generations", "5", "--out", "O.BLD"}, 0, "",
       {{"O.BLD", Is::File, fiveByRules_.image}}, "", "", imageAndRulesFromStandardInput},
      {"a sparse image of 2 GB, of which 1084 bytes are the image",
       [suppe](const fs::path& f, std::unique_ptr<PipePartner>&) {
         std::ofstream(f / "GROSS.BLD", std::ios::binary) << suppe;
         fs::resize_file(f / "GROSS.BLD", 2'000'000'000);
       },
       {"GROSS.BLD", "--generations", "5", "--out", "O.BLD"}, 0, "",
       {{"GROSS.BLD", Is::File, {}}, {"O.BLD", Is::File, five_.image}}},
      // Frames: each put in place whole, over nothing but a regular file.
      {"a symbolic link at a frame's name",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         fs::create_directories(f / "F");
         std::ofstream(f / "ziel") << "geheim";
         fs::create_symlink("../ziel", f / "F" / "0001.png");
       },
       {"SUPPE.BLD", "--generations", "5", "--frames", "F"}, 1,
       "vexa3d-run: F/0001.png: DATEI KANN NICHT ERSTELLT WERDEN (a symbolic link stands there)\n",
       {{"F", Is::Folder, {}}, {"F/0001.png", Is::Link, "../ziel"}, {"ziel", Is::File, "geheim"}}},
      {"a named pipe at a frame's name",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         fs::create_directories(f / "F");
         ::mkfifo((f / "F" / "0003.png").c_str(), 0600);
       },
       {"SUPPE.BLD", "--generations", "5", "--frames", "F"}, 1,
       "vexa3d-run: F/0003.png: DATEI KANN NICHT ERSTELLT WERDEN (a named pipe stands there)\n",
       {{"F", Is::Folder, {}}, {"F/0003.png", Is::Pipe, {}}}},
      {"a folder with an earlier run's frames is refused, so that no sequence is mixed",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         fs::create_directories(f / "F");
         std::ofstream(f / "F" / "0001.png") << "alt";
         std::ofstream(f / "F" / "0006.png") << "alt";
       },
       {"SUPPE.BLD", "--generations", "2", "--frames", "F"}, 1,
       "vexa3d-run: F: DATEI KANN NICHT ERSTELLT WERDEN (it holds 2 frames of an earlier run (0001.png ... "
       "0006.png), which --force removes first)\n",
       {{"F", Is::Folder, {}}, {"F/0001.png", Is::File, "alt"}, {"F/0006.png", Is::File, "alt"}}},
      {"--force removes an earlier run's frames and nothing else",
       [](const fs::path& f, std::unique_ptr<PipePartner>&) {
         fs::create_directories(f / "F");
         std::ofstream(f / "F" / "0001.png") << "alt";
         std::ofstream(f / "F" / "0006.png") << "alt";
         std::ofstream(f / "F" / "006.png") << "alt";
       },
       {"SUPPE.BLD", "--generations", "2", "--frames", "F", "--force"}, 0, "",
       {{"F", Is::Folder, {}},
        {"F/0000.png", Is::Png, {}},
        {"F/0001.png", Is::Png, {}},
        {"F/0002.png", Is::Png, {}},
        {"F/006.png", Is::File, "alt"}}},
      {"--frames naming a file", [](const fs::path& f, std::unique_ptr<PipePartner>&) { std::ofstream(f / "F") << "x"; },
       {"SUPPE.BLD", "--generations", "2", "--frames", "F"}, 1,
       "vexa3d-run: F: DATEI KANN NICHT ERSTELLT WERDEN (Not a directory)\n", {{"F", Is::File, "x"}}},
      {"--out under a frame's name", folderAt("F"),
       {"SUPPE.BLD", "--generations", "5", "--frames", "F", "--out", "F/0002.png"}, 1, "vexa3d-run: F/0002.png" + kSameFile,
       {{"F", Is::Folder, {}}}},
      // Outputs that fail on the way: the one that failed is named, the complete ones kept.
      {"a frame beyond the file-size limit", {}, {"SUPPE.BLD", "--generations", "5", "--frames", "F", "--counts", "C.CSV"},
       1, "vexa3d-run: F/0000.png: DATEI KANN NICHT ERSTELLT WERDEN (File too large)\n",
       {{"F", Is::Folder, {}}, {"C.CSV", Is::File, kHeader}}, "", "", framesTooLarge},
      {"counts beyond the file-size limit", {},
       {"SUPPE.BLD", "--generations", "300", "--counts", "C.CSV", "--out", "O.BLD"}, 1,
       "vexa3d-run: C.CSV: DATEI KANN NICHT ERSTELLT WERDEN (File too large)\n", {{"O.BLD", Is::File, many_.image}}, "",
       "", countsTooLarge},
      {"an image beyond the file-size limit", {},
       {"SUPPE.BLD", "--generations", "5", "--counts", "C.CSV", "--out", "O.BLD"}, 1,
       "vexa3d-run: O.BLD: DATEI KANN NICHT ERSTELLT WERDEN (File too large)\n", {{"C.CSV", Is::File, five_.counts}}, "",
       "", imageTooLarge},
      // Command lines the runner does not understand.
      {"a neighbourhood with a character beyond ASCII", {},
       {"SUPPE.BLD", "--generations", "1", "--neighbours", "F\xC3\xA4"}, 2,
       "vexa3d-run: '\xC3\xA4' in the neighbourhood entry 'F\xC3\xA4' is none of F (faces), E (edges), C (corners) and "
       "Z (the cell itself) (see vexa3d-run --help)\n",
       {}},
      {"a name with a line end and an escape sequence in it", {}, {"A\nB\x1B[2J.BLD", "--generations", "1"}, 1,
       "vexa3d-run: A\\nB\\x1B[2J.BLD: DATEI NICHT GEFUNDEN (No such file or directory)\n", {}},
      {"a rule that cannot be read", {}, {"--make-rules", "S4,5/Bx", "O.KFG"}, 2,
       "vexa3d-run: 'S4,5/Bx': 'X' is no count or range of counts\n", {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Check(cases[i], root_ / std::to_string(i)), "");
}

// Devices, and /dev/stdout, at the names of inputs and outputs: on a /dev of the test's own in a
// mount namespace of its own, so that a fault could never harm the machine's. A device is written
// in place or refused, and stays the device it was; nothing new appears in /dev.
TEST_F(RunFaults, DevicesAreWrittenInPlaceOrRefusedAndStayDevices) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes devices and mounts a /dev of its own";
  const std::vector<Case> cases = {
      {"--out /dev/null", {}, {"SUPPE.BLD", "--generations", "5", "--out", "/dev/null"}, 0, "", {}},
      {"--counts /dev/stdout", {}, {"SUPPE.BLD", "--generations", "5", "--counts", "/dev/stdout"}, 0, "", {},
       five_.counts},
      {"--counts /dev/full", {}, {"SUPPE.BLD", "--generations", "5", "--counts", "/dev/full"}, 1,
       "vexa3d-run: /dev/full: DATEI KANN NICHT ERSTELLT WERDEN (No space left on device)\n", {}},
      {"--out on a block device", {}, {"SUPPE.BLD", "--generations", "5", "--out", "/dev/loop200"}, 1,
       "vexa3d-run: /dev/loop200: DATEI KANN NICHT ERSTELLT WERDEN (a device or socket stands there that takes no "
       "stream)\n",
       {}},
      {"/dev/zero as the image", {}, {"/dev/zero", "--generations", "5"}, 1,
       "vexa3d-run: /dev/zero: DATEI NICHT GEFUNDEN (it is a device or a socket, not a file or a pipe)\n", {}},
      {"/dev/urandom as the rules", {}, {"SUPPE.BLD", "--rules", "/dev/urandom", "--generations", "5"}, 1,
       "vexa3d-run: /dev/urandom: DATEI NICHT GEFUNDEN (it is a device or a socket, not a file or a pipe)\n", {}},
  };
  const std::vector<Stands> dev = {{"/dev/null", Is::Device, {}},    {"/dev/zero", Is::Device, {}},
                                   {"/dev/full", Is::Device, {}},    {"/dev/urandom", Is::Device, {}},
                                   {"/dev/loop200", Is::Device, {}}, {"/dev/stdout", Is::Link, "/proc/self/fd/1"}};
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    std::string found;
    // The child never returns into the test's own run.
    try {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("vexa-dev", "/dev", "tmpfs", 0, "mode=0755") != 0) {
      found = "SKIP";
    } else {
      ::mknod("/dev/null", S_IFCHR | 0666, makedev(1, 3));
      ::mknod("/dev/zero", S_IFCHR | 0666, makedev(1, 5));
      ::mknod("/dev/full", S_IFCHR | 0666, makedev(1, 7));
      ::mknod("/dev/urandom", S_IFCHR | 0666, makedev(1, 9));
      ::mknod("/dev/loop200", S_IFBLK | 0600, makedev(7, 200));
      ::symlink("/proc/self/fd/1", "/dev/stdout");
      for (std::size_t i = 0; i < cases.size(); ++i) {
        Case c = cases[i];
        c.after = dev;
        found += Check(c, root_ / ("dev" + std::to_string(i)));
      }
      std::map<std::string, fs::path> left = Entries("/dev");
      if (left.size() != dev.size()) found += "/dev holds " + std::to_string(left.size()) + " entries\n";
    }
    } catch (const std::exception& e) {
      found += e.what();
    }
    if (::write(report[1], found.data(), found.size()) < 0) ::_exit(1);
    ::_exit(0);
  }
  ::close(report[1]);
  std::string found;
  char buffer[4096];
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<std::size_t>(n));
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (found == "SKIP") GTEST_SKIP() << "no mount namespace of the test's own here";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(found, "");
}

// Waits until the path exists, at most ten seconds.
bool AppearsSoon(const fs::path& path) {
  for (int i = 0; i < 1000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return fs::exists(path);
}

// SIGINT, SIGTERM and SIGHUP end a long run after the generation under way, with the shells' exit
// codes: the counts and the frames are kept up to it, each frame whole, the image of --out is not
// written (its old file stays), and no temporary file is left.
TEST_F(RunFaults, AStopSignalEndsARunCleanly) {
  struct Stop {
    int signal;
    const char* name;
  } stops[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    const fs::path folder = root_ / stop.name;
    fs::create_directories(folder);
    fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "SUPPE.BLD", folder / "SUPPE.BLD");
    std::ofstream(folder / "O.BLD") << "alt";
    run_test::Child child(folder, {VEXA3D_RUN, "SUPPE.BLD", "--generations", "100000000", "--counts", "C.CSV",
                                   "--out", "O.BLD", "--frames", "F"});
    // Frames of a run of 100,000,000 generations have nine digits.
    ASSERT_TRUE(AppearsSoon(folder / "F" / "000000003.png"));
    ::kill(child.Pid(), stop.signal);
    const Ran ran = child.Wait();
    EXPECT_EQ(ran.code, 128 + stop.signal);
    unsigned long long last = 0;
    char name[16] = "";
    ASSERT_EQ(std::sscanf(ran.errors.c_str(), "vexa3d-run: stopped by %15s after generation %llu of 100000000\n", name,
                          &last),
              2)
        << ran.errors;
    EXPECT_EQ(std::string(name), stop.name);
    const std::vector<std::string> counts = run_test::Lines(folder / "C.CSV");
    ASSERT_EQ(counts.size(), last + 2);
    EXPECT_EQ(counts.front(), "generation,blue,red,green,dead");
    EXPECT_EQ(counts.back().rfind(std::to_string(last) + ",", 0), 0u) << counts.back();
    std::vector<Stands> after = {{"C.CSV", Is::File, {}}, {"O.BLD", Is::File, "alt"}, {"F", Is::Folder, {}}};
    for (unsigned long long g = 0; g <= last; ++g) {
      std::string digits = std::to_string(g);
      after.push_back({"F/" + std::string(9 - digits.size(), '0') + digits + ".png", Is::Png, {}});
    }
    std::map<std::string, fs::path> left = Entries(folder);
    left.erase("SUPPE.BLD");
    for (const Stands& s : after) {
      std::string bytes;
      EXPECT_EQ(WhatStands(folder / s.path, s.bytes.has_value(), bytes), Name(s.is)) << s.path;
      if (s.bytes) {
        EXPECT_EQ(bytes, *s.bytes) << s.path;
      }
      left.erase(s.path);
    }
    for (const auto& [entry, path] : left) ADD_FAILURE() << "left behind: " << entry;
  }
}

// A run that waits on a pipe nobody reads out of is not ended by the first SIGINT, which only
// asks, but by the second at once; the image stays as it was and nothing half written is left.
TEST_F(RunFaults, ASecondInterruptEndsARunAtOnce) {
  const fs::path folder = root_ / "zweimal";
  fs::create_directories(folder);
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "SUPPE.BLD", folder / "SUPPE.BLD");
  std::ofstream(folder / "O.BLD") << "alt";
  ASSERT_EQ(::mkfifo((folder / "P").c_str(), 0600), 0);
  // Holds the pipe open, and never reads from it.
  const int holder = ::open((folder / "P").c_str(), O_RDWR | O_CLOEXEC);
  run_test::Child child(folder, {VEXA3D_RUN, "SUPPE.BLD", "--generations", "100000000", "--counts", "P", "--out", "O.BLD"});
  // The pipe fills up and the run waits for a reader.
  int queued = 0;
  for (int i = 0; i < 1000; ++i) {
    ::ioctl(holder, FIONREAD, &queued);
    if (queued >= 65536) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GE(queued, 65536);
  ::kill(child.Pid(), SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  int status = 0;
  EXPECT_EQ(::waitpid(child.Pid(), &status, WNOHANG), 0) << "the first interrupt only asks";
  ::kill(child.Pid(), SIGINT);
  const Ran ran = child.Wait();
  ::close(holder);
  EXPECT_EQ(ran.code, 130);
  EXPECT_EQ(run_test::Bytes(folder / "O.BLD"), "alt");
  EXPECT_EQ(Entries(folder).size(), 3u) << "nothing beside the image, the pipe and the old file";
}

}  // namespace
