// The engine's file layer on a real file system, with no screen: what it reads and refuses, how
// much of a file it reads, what each kind of thing at an output's name gets, the files written
// again and again, the inputs and outputs that are one file, and work ended by a signal.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fault_fixtures.h"
#include "files/file_formats.h"
#include "files/file_input.h"
#include "files/file_output.h"
#include "files/stop_signals.h"
#include "harness/temp_dir.h"
#include "platform/dos.h"

namespace files {
// Faults by number in the failure messages.
inline void PrintTo(Fault fault, std::ostream* os) { *os << "Fault " << static_cast<int>(fault); }
}  // namespace files

namespace {

using files::Fault;
using files::FileResult;
using files_test::FolderContents;
using harness::ReadBytes;
using harness::TempDir;
using harness::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Ends the test process if a call that must not wait blocks instead.
struct Watchdog {
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
};

const Bytes kImage = {0xFF, 2, 1, 2, 1, 2, 3, 0};  // a 2 x 1 x 2 universe

// A memory device (null 3, zero 5, full 7) at path: made there by root, so that no fault could
// ever harm the machine's own /dev; for anyone else a link to the machine's, which only root
// could replace.
void StreamDevice(const std::string& path, unsigned minor, const char* name) {
  if (::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return;
  fs::create_symlink(std::string("/dev/") + name, path);
}
std::string DeviceKind() { return ::geteuid() == 0 ? "device" : "link"; }

void MakeSocket(const std::string& path, int& fd) {
  fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
}

// A program at the other end of a named pipe: it opens the pipe for writing (waiting for the
// reader, as a writer does), waits, writes and closes.
class PipeWriter {
 public:
  PipeWriter(std::string path, Bytes bytes, int delayMs)
      : thread_([path, bytes, delayMs] {
          const int fd = ::open(path.c_str(), O_WRONLY);
          if (fd < 0) return;
          std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
          if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) < 0) return;
          ::close(fd);
        }) {}
  ~PipeWriter() { thread_.join(); }

 private:
  std::thread thread_;
};

struct InputCase {
  const char* what;
  std::function<void(const TempDir&)> make;  // makes IN
  bool writer;                               // a program writes into the pipe IN
  Bytes written;
  int writerDelayMs;
  Fault fault;
  int error;
  Bytes read;
};

TEST(FileLayer, OnlyRegularFilesAndPipesAreReadAndNoPipeIsWaitedOnForEver) {
  TempDir dir;
  Watchdog watchdog(20);
  // A writer let go after a failed read writes into a pipe nobody reads.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string in = dir.Path("IN");
  int sock = -1;
  const InputCase cases[] = {
      {"a regular file", [&](const TempDir&) { WriteBytes(in, kImage); }, false, {}, 0, Fault::None, 0, kImage},
      {"nothing", [](const TempDir&) {}, false, {}, 0, Fault::CannotOpen, ENOENT, {}},
      {"a folder", [&](const TempDir&) { fs::create_directory(in); }, false, {}, 0, Fault::Folder, 0, {}},
      {"a device", [&](const TempDir&) { StreamDevice(in, 5, "zero"); }, false, {}, 0,
       Fault::Device, 0, {}},
      {"a socket", [&](const TempDir&) { MakeSocket(in, sock); }, false, {}, 0, Fault::Device, 0, {}},
      {"a pipe that no program writes into", [&](const TempDir&) { ::mkfifo(in.c_str(), 0600); }, false, {}, 0,
       Fault::NoWriter, 0, {}},
      {"a pipe with a writer", [&](const TempDir&) { ::mkfifo(in.c_str(), 0600); }, true, kImage, 0, Fault::None, 0,
       kImage},
      {"a pipe whose writer writes nothing", [&](const TempDir&) { ::mkfifo(in.c_str(), 0600); }, true, {}, 0,
       Fault::None, 0, {}},
      // A writer that holds the pipe open is waited for beyond the wait for a writer.
      {"a pipe whose writer is slow", [&](const TempDir&) { ::mkfifo(in.c_str(), 0600); }, true, kImage, 400,
       Fault::None, 0, kImage},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(in, ec);
    c.make(dir);
    files::Input input;
    FileResult r = input.Open(in, files::ReadRule{200});
    Bytes got(64);
    std::size_t count = 0;
    {
      std::unique_ptr<PipeWriter> writer;
      if (c.writer) writer = std::make_unique<PipeWriter>(in, c.written, c.writerDelayMs);
      if (r.ok()) r = input.Read(got.data(), got.size(), count);
      // A writer still waiting for its reader is let go.
      if (!r.ok() && c.writer) ::close(::open(in.c_str(), O_RDONLY | O_NONBLOCK));
    }
    got.resize(count);
    EXPECT_EQ(r.fault, c.fault);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(got, c.read);
    if (sock >= 0) ::close(sock);
    sock = -1;
  }
}

// Through a pipe every byte read is one the format uses: what follows stays for the next reader.
TEST(FileLayer, ReadsNoFurtherThanTheFormatUses) {
  TempDir dir;
  Watchdog watchdog(20);
  ::mkfifo(dir.Path("P").c_str(), 0600);
  Bytes stream = kImage;
  Bytes rules(140);
  for (std::size_t i = 0; i < rules.size(); ++i) rules[i] = static_cast<std::uint8_t>(i);
  stream.insert(stream.end(), rules.begin(), rules.end());
  stream.insert(stream.end(), {'R', 'E', 'S', 'T'});
  PipeWriter writer(dir.Path("P"), stream, 0);
  files::Input in;
  ASSERT_TRUE(in.Open(dir.Path("P")).ok());
  files::DecodedImage image;
  sim::RuleTable table{};
  EXPECT_TRUE(files::ReadImage(in, image).ok());
  EXPECT_EQ(image.extents.x, 2);
  EXPECT_EQ(image.cells[sim::SlotIndex(2, 1, 1)], 3);
  EXPECT_TRUE(files::ReadConfiguration(in, table).ok());
  EXPECT_EQ(std::memcmp(&table, rules.data(), 140), 0);
  Bytes rest(8);
  std::size_t got = 0;
  EXPECT_TRUE(in.Read(rest.data(), rest.size(), got).ok());
  rest.resize(got);
  EXPECT_EQ(rest, (Bytes{'R', 'E', 'S', 'T'}));
}

TEST(FileLayer, AWholeReadTellsAFileOneByteTooLong) {
  TempDir dir;
  WriteBytes(dir.Path("F"), {1, 2, 3, 4});
  struct Case {
    std::size_t limit;
    Fault fault;
    Bytes bytes;
  } cases[] = {{4, Fault::None, {1, 2, 3, 4}}, {5, Fault::None, {1, 2, 3, 4}}, {3, Fault::TooLong, {1, 2, 3}}};
  for (const Case& c : cases) {
    files::Input in;
    ASSERT_TRUE(in.Open(dir.Path("F")).ok());
    Bytes bytes;
    EXPECT_EQ(files::ReadWhole(in, c.limit, bytes).fault, c.fault) << c.limit;
    EXPECT_EQ(bytes, c.bytes) << c.limit;
  }
}

mode_t Umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string Kind(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) return "link";
  if (S_ISREG(st.st_mode)) return "file";
  if (S_ISDIR(st.st_mode)) return "folder";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISSOCK(st.st_mode)) return "socket";
  return "device";
}

unsigned ModeOf(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

struct OutputCase {
  const char* what;
  std::function<void()> make;  // makes OUT
  Fault openFault;
  bool inPlace;
  Fault commitFault;
  std::string kindAfter;  // what stands at OUT afterwards
  const char* holder;     // the file that holds the bytes afterwards, if any
  unsigned mode;          // its permissions (0: the umask's for a new file)
};

// What stands at an output's name decides how it is written, and nothing that was not named is
// replaced. Until the commit a replaced name shows what it held; afterwards the file holds the
// bytes, with its permissions kept.
TEST(FileLayer, AnOutputIsWrittenAsWhatStandsAtItsNameAllows) {
  TempDir dir;
  Watchdog watchdog(20);
  const std::string out = dir.Path("OUT"), target = dir.Path("ziel/datei");
  int sock = -1;
  std::unique_ptr<std::thread> reader;
  Bytes readThrough;
  const OutputCase cases[] = {
      {"nothing", [] {}, Fault::None, false, Fault::None, "file", "OUT", 0},
      {"a file of 0640", [&] { WriteBytes(out, {9}); ::chmod(out.c_str(), 0640); }, Fault::None, false, Fault::None,
       "file", "OUT", 0640},
      {"a link to a file", [&] {
         WriteBytes(target, {9});
         ::chmod(target.c_str(), 0604);
         fs::create_symlink("ziel/datei", out);
       }, Fault::None, false, Fault::None, "link", "ziel/datei", 0604},
      {"a link to nothing yet", [&] { fs::create_symlink("ziel/datei", out); }, Fault::None, false, Fault::None,
       "link", "ziel/datei", 0},
      {"a read-only file", [&] { WriteBytes(out, {9}); ::chmod(out.c_str(), 0444); }, Fault::CannotCreate, false,
       Fault::None, "file", nullptr, 0},
      {"a folder", [&] { fs::create_directory(out); }, Fault::FolderThere, false, Fault::None, "folder", nullptr, 0},
      {"a socket", [&] { MakeSocket(out, sock); }, Fault::DeviceThere, false, Fault::None, "socket", nullptr, 0},
      {"a pipe no program reads", [&] { ::mkfifo(out.c_str(), 0600); }, Fault::NoReader, false, Fault::None, "pipe",
       nullptr, 0},
      {"a pipe with a reader", [&] {
         ::mkfifo(out.c_str(), 0600);
         // The reader holds the pipe from before the output opens until it has its bytes.
         const int fd = ::open(out.c_str(), O_RDWR);
         reader = std::make_unique<std::thread>([&readThrough, fd] {
           std::uint8_t b[64];
           for (ssize_t n; readThrough.size() < 5 && (n = ::read(fd, b, sizeof b)) > 0;)
             readThrough.insert(readThrough.end(), b, b + n);
           ::close(fd);
         });
       }, Fault::None, true, Fault::None, "pipe", nullptr, 0},
      {"the null device", [&] { StreamDevice(out, 3, "null"); }, Fault::None, true, Fault::None, DeviceKind(), nullptr,
       0},
      {"the full device", [&] { StreamDevice(out, 7, "full"); }, Fault::None, true, Fault::WriteFailed, DeviceKind(),
       nullptr, 0},
      {"a missing folder", [&] { fs::create_symlink("fehlt/datei", out); }, Fault::CannotCreate, false, Fault::None,
       "link", nullptr, 0},
  };
  const Bytes bytes = {1, 2, 3, 4, 5};
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::remove_all(dir.Path("ziel"), ec);
    fs::create_directory(dir.Path("ziel"));
    readThrough.clear();
    c.make();
    const auto before = FolderContents(dir.Root());
    {
      files::Output output;
      const FileResult opened = output.Open(out);
      EXPECT_EQ(opened.fault, c.openFault);
      if (opened.ok()) {
        EXPECT_EQ(output.InPlace(), c.inPlace);
        EXPECT_TRUE(output.Write(bytes.data(), bytes.size()).ok());
        if (!c.inPlace) {
          EXPECT_EQ(FolderContents(dir.Root()), before) << "nothing shows before the commit";
          EXPECT_EQ(FolderContents(dir.Path("ziel")).size(), fs::exists(target) ? 1u : 0u);
        }
        EXPECT_EQ(output.Commit().fault, c.commitFault);
      }
    }
    if (reader) {
      reader->join();
      reader.reset();
      EXPECT_EQ(readThrough, bytes) << "the reader gets every byte";
    }
    EXPECT_EQ(Kind(out), c.kindAfter);
    if (c.holder) {
      EXPECT_EQ(ReadBytes(dir.Path(c.holder)), bytes);
      EXPECT_EQ(ModeOf(dir.Path(c.holder)), c.mode ? c.mode : 0666 & ~Umask());
    } else if (c.kindAfter == "file") {
      EXPECT_EQ(ReadBytes(out), Bytes{9}) << "the file stays as it was";
    }
    if (c.openFault != Fault::None) {
      EXPECT_EQ(FolderContents(dir.Root()), before) << "nothing changed";
    }
    if (sock >= 0) ::close(sock);
    sock = -1;
  }
}

// A device that is no stream is refused by what it is, never opened: a device of a number no
// driver answers to shows whether it was (an open would fail with another fault).
TEST(FileLayer, ADeviceThatIsNoStreamIsNeverOpened) {
  TempDir dir;
  if (::mknod(dir.Path("GERAET").c_str(), S_IFCHR | 0600, makedev(240, 0)) != 0)
    GTEST_SKIP() << "no device node can be made here: " << std::strerror(errno);
  files::Output output;
  EXPECT_EQ(output.Open(dir.Path("GERAET")).fault, Fault::DeviceThere);
  EXPECT_EQ(Kind(dir.Path("GERAET")), "device");
}

TEST(FileLayer, AnOutputThatFailsOrIsDroppedLeavesTheOldFile) {
  TempDir dir;
  WriteBytes(dir.Path("ALT"), {7, 7});
  const Bytes bytes(100, 1);
  struct Case {
    const char* what;
    std::int64_t diskSpace;
    bool commit;
    Fault fault;
  } cases[] = {{"a full disk", 50, true, Fault::WriteFailed}, {"dropped", -1, false, Fault::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::Output output;
    ASSERT_TRUE(output.Open(dir.Path("ALT")).ok());
    platform::SimulateDiskSpace(c.diskSpace);
    // Past one block the bytes reach the disk before the commit.
    for (int i = 0; i < 1000; ++i) output.Write(bytes.data(), bytes.size());
    if (c.commit) {
      EXPECT_EQ(output.Commit().fault, c.fault);
    }
    platform::SimulateDiskSpace(-1);
  }
  EXPECT_EQ(ReadBytes(dir.Path("ALT")), (Bytes{7, 7}));
  EXPECT_EQ(FolderContents(dir.Root()).size(), 1u) << "no half-written file beside it";
}

// A file made again and again under a name of the work (a frame) replaces only a regular file
// there; a link is neither followed nor replaced.
TEST(FileLayer, AFileWrittenWholeReplacesOnlyAFile) {
  TempDir dir;
  WriteBytes(dir.Path("ziel"), {9});
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    Fault fault;
    std::string kindAfter;
  } cases[] = {
      {"nothing", [](const std::string&) {}, Fault::None, "file"},
      {"a file", [](const std::string& p) { WriteBytes(p, {8}); ::chmod(p.c_str(), 0640); }, Fault::None, "file"},
      {"a link", [](const std::string& p) { fs::create_symlink("ziel", p); }, Fault::LinkThere, "link"},
      {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); }, Fault::PipeThere, "pipe"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, Fault::FolderThere, "folder"},
  };
  const Bytes bytes = {1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Path(std::string("F-") + c.what);
    c.make(path);
    const unsigned mode = Kind(path) == "file" ? ModeOf(path) : 0666 & ~Umask();
    EXPECT_EQ(files::WriteWholeFile(path, bytes.data(), bytes.size()).fault, c.fault);
    EXPECT_EQ(Kind(path), c.kindAfter);
    if (c.fault == Fault::None) {
      EXPECT_EQ(ReadBytes(path), bytes);
      EXPECT_EQ(ModeOf(path), mode);
    }
  }
  EXPECT_EQ(ReadBytes(dir.Path("ziel")), Bytes{9}) << "the link's file is untouched";
  EXPECT_EQ(FolderContents(dir.Root()).size(), 6u);
}

TEST(FileLayer, InputsAndOutputsThatAreOneFileAreFound) {
  TempDir dir;
  WriteBytes(dir.Path("BILD"), kImage);
  fs::create_symlink("BILD", dir.Path("LINK"));
  fs::create_hard_link(dir.Path("BILD"), dir.Path("HART"));
  fs::create_directory(dir.Path("unter"));
  files::Input image;
  ASSERT_TRUE(image.Open(dir.Path("BILD")).ok());
  const files::FileIdentity inputs[] = {image.Identity()};
  struct Case {
    std::vector<std::string> outputs;
    int clash;
  } cases[] = {
      {{"NEU", "ANDERS"}, -1},
      {{"LINK"}, 0},
      {{"HART"}, 0},
      {{"NEU", "unter/../NEU"}, 1},
      {{"unter/NEU", "NEU"}, -1},
      {{"A", "B", "./A"}, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<files::Output>> outputs;
    std::vector<files::FileIdentity> ids;
    for (const std::string& name : c.outputs) {
      outputs.push_back(std::make_unique<files::Output>());
      ASSERT_TRUE(outputs.back()->Open(dir.Path(name)).ok()) << name;
      ids.push_back(outputs.back()->Identity());
    }
    EXPECT_EQ(files::FirstSameFile(inputs, ids), c.clash) << c.outputs.back();
  }
}

// What a child that waits on a pipe with a silent writer sees of two stop signals.
struct StopSeen {
  int firstStop;
  bool readStopped;
  bool nothingLeft;
};

TEST(FileLayer, TheFirstStopSignalEndsAWaitTheSecondEndsTheProcess) {
  TempDir dir;
  ::mkfifo(dir.Path("P").c_str(), 0600);
  const std::string folder = dir.Root().string();
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Blocked before the fork: the child's word may come before the parent waits for it, and an
  // unblocked SIGUSR1 would end the test's own process.
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(20);
    files::StopOnSignals();
    // A writer that holds the pipe open and writes nothing.
    const int reading = ::open(dir.Path("P").c_str(), O_RDONLY | O_NONBLOCK);
    const int writing = ::open(dir.Path("P").c_str(), O_WRONLY);
    ::close(reading);
    StopSeen seen{};
    files::Input in;
    in.Open(dir.Path("P"));
    files::Output half;
    half.Open(dir.Path("HALB"));
    half.Write("halb");
    std::uint8_t byte = 0;
    std::size_t got = 0;
    ::kill(::getppid(), SIGUSR1);
    seen.readStopped = in.Read(&byte, 1, got).fault == Fault::Stopped;
    seen.firstStop = files::StopSignal();
    seen.nothingLeft = FolderContents(folder).size() == 1;
    if (::write(fds[1], &seen, sizeof seen) != sizeof seen) ::_exit(1);
    // Waits for the second signal.
    for (;;) ::pause();
    static_cast<void>(writing);
  }
  ::close(fds[1]);
  // The child tells when it is about to wait.
  int sig = 0;
  sigwait(&usr1, &sig);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(pid, SIGTERM);
  StopSeen seen{};
  ASSERT_EQ(::read(fds[0], &seen, sizeof seen), static_cast<ssize_t>(sizeof seen));
  ::close(fds[0]);
  ::kill(pid, SIGINT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  sigprocmask(SIG_UNBLOCK, &usr1, nullptr);
  EXPECT_TRUE(seen.readStopped) << "the read that waited gives up";
  EXPECT_EQ(seen.firstStop, SIGTERM);
  EXPECT_TRUE(seen.nothingLeft);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130) << "the second signal ends the process with its code";
  EXPECT_EQ(FolderContents(dir.Root()).size(), 1u) << "the half-written output left nothing";
}

}  // namespace
