// vexa3d-run on random command lines over a folder that holds every kind of path: images (the
// program's and Golly's RLE3) and rules good and bad, folders, links (to files, to folders, dangling, in a loop), a read-only
// file, a socket, named pipes with a program at the other end, standard input and output, names
// that are too long or in folders that do not exist. Whatever the line, the runner ends by itself
// (no abort, no signal, no hang) with 0, 1 or 2, says what went wrong only in its own lines, leaves
// no temporary file, and changes nothing outside its folder. The lines come from a seed chosen
// afresh each run and printed, so a failure can be run again (VEXA_FUZZ_SEED).
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run_support.h"

namespace {

namespace fs = std::filesystem;

// The lines run, at most, and the time they may take together; a slower machine (the sanitizer
// builds) runs fewer of them.
constexpr int kMostLines = 3000;
constexpr auto kTimeBudget = std::chrono::seconds(8);
constexpr int kWorkers = 4;

std::string FixtureBytes(const std::string& name) { return run_test::Bytes(fs::path(VEXA_RUN_FIXTURES) / name); }

// Named pipes with a program at the other end for as long as the test runs: FEED gives the image
// to whoever opens it for reading; DRAIN takes whatever is written into it, and a writer that
// opens and closes it again and again ends any read of it at once. Their ends are closed on exec,
// or a run started meanwhile would hold one and wait on itself.
class PipePartners {
 public:
  PipePartners(const fs::path& folder, std::string image) : feed_(folder / "FEED"), drain_(folder / "DRAIN") {
    ::mkfifo(feed_.c_str(), 0600);
    ::mkfifo(drain_.c_str(), 0600);
    threads_.emplace_back([this, image] {
      while (!done_) {
        const int fd = ::open(feed_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0 && ::write(fd, image.data(), image.size()) < 0) {}
        if (fd >= 0) ::close(fd);
      }
      ++finished_;
    });
    threads_.emplace_back([this] {
      while (!done_) {
        const int fd = ::open(drain_.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[4096];
        while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {}
        if (fd >= 0) ::close(fd);
      }
      ++finished_;
    });
    threads_.emplace_back([this] {
      while (!done_) {
        const int fd = ::open(drain_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ++finished_;
    });
  }
  ~PipePartners() {
    done_ = true;
    // A partner waiting in its open is let go by an open of the other side, until all have seen
    // that they are done.
    while (finished_ < static_cast<int>(threads_.size())) {
      ::close(::open(feed_.c_str(), O_RDONLY | O_NONBLOCK));
      const int w = ::open(drain_.c_str(), O_RDWR | O_NONBLOCK);
      if (w >= 0) ::close(w);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : threads_) t.join();
  }

 private:
  fs::path feed_, drain_;
  std::atomic<bool> done_{false};
  std::atomic<int> finished_{0};
  std::vector<std::thread> threads_;
};

// Every entry below a folder with what it is and, for a file, its bytes; links not followed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    struct stat st{};
    ::lstat(it->path().c_str(), &st);
    std::string what = std::to_string(st.st_mode);
    if (S_ISREG(st.st_mode)) what.append(":").append(run_test::Bytes(it->path()));
    out[it->path().lexically_relative(folder).string()] = what;
  }
  return out;
}

class Lines {
 public:
  Lines(std::uint64_t seed, const fs::path& sandbox) : random_(seed) {
    const std::string abs = sandbox.string();
    paths_ = {"SUPPE.BLD", "KAPUTT.BLD", "LEER.BLD", "REGELN.KFG", "KURZ.KFG", "W.rle", "BAD.rle", "NEU.rle",
              "NEU.vox", "NEU.ply", "NEU.npy", "D", "D/", "D/innen.bld",
              "D/../SUPPE.BLD", "LINK.BLD", "LINK-D", "OFFEN", "RING", "FEST.BLD", "SOCKET", "FEED", "DRAIN",
              "NEU.BLD", "neu.csv", "F", "fehlt/NEU.BLD", "-", "", ".", "D/..", "mit leer.bld", "Z\xC3\xA4hler.bld",
              std::string(300, 'x'), abs, abs + "/SUPPE.BLD", abs + "/NEU.BLD", abs + "/F"};
    options_ = {"--rules", "--generations", "--wrap", "--neighbours", "--out", "--counts", "--frames", "--make-rules",
                "--rule", "--vox", "--ply", "--npy", "--every", "--view", "--grid", "--force", "--convert",
                "--help", "--version", "--out=", "--generations=2", "--counts=-", "-", "--", "--bogus", "-x"};
    values_ = {"0",  "1",      "2",      "3",       "10",     "-1",       "1e3", "100000001", "99999999999999999999",
               "x",  "FEC",    "FEC,FE", "Z",       "F\xC3\xA4", "FFF",  ",,",   "S4,5/B5",  "3D4,5/5F",
               "B3", "S4/B5/3", "S/B28", "4555",    "\xFF",   "S1,3,6,10,15,21/B2,5,11,19,23",
               "-40,40,180", "0,0,50,2", "99,0,0", "3D4,7/5,8"};
  }

  std::vector<std::string> Next() {
    std::vector<std::string> words;
    // Half the lines run an image, so that the runs reach their files.
    if (Chance(50)) {
      words = {Pick(paths_), "--generations", Pick({"0", "1", "3"})};
    }
    const int more = Below(7);
    for (int i = 0; i < more; ++i) {
      const int kind = Below(100);
      if (kind < 35) {
        words.push_back(Pick(options_));
      } else if (kind < 75) {
        words.push_back(Pick(paths_));
      } else if (kind < 95) {
        words.push_back(Pick(values_));
      } else {
        std::string junk;
        for (int n = 1 + Below(8); n > 0; --n) junk.push_back(static_cast<char>(1 + Below(255)));
        words.push_back(junk);
      }
    }
    return words;
  }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  const std::string& Pick(const std::vector<std::string>& from) { return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]; }

  std::mt19937_64 random_;
  std::vector<std::string> paths_, options_, values_;
};

std::string Shown(const std::vector<std::string>& words) {
  std::string line = "vexa3d-run";
  for (const std::string& w : words) line += " '" + w + "'";
  return line;
}

// What is wrong with a run's end, "" when nothing is.
std::string Judge(const run_test::Ran& ran) {
  if (ran.signal == SIGALRM) return "it did not end within its time";
  if (ran.signal != 0) return "signal " + std::to_string(ran.signal);
  if (ran.code < 0 || ran.code > 2) return "exit code " + std::to_string(ran.code);
  if (ran.code != 0 && ran.errors.empty()) return "a failure without a message";
  std::size_t at = 0;
  while (at < ran.errors.size()) {
    if (ran.errors.compare(at, 12, "vexa3d-run: ") != 0) return "a line not of its own: " + ran.errors.substr(at);
    const std::size_t end = ran.errors.find('\n', at);
    if (end == std::string::npos) return "a message without its line end";
    at = end + 1;
  }
  return "";
}

TEST(RunFuzz, RandomCommandLinesEndCleanlyAndChangeNothingOutsideTheirFolder) {
  std::uint64_t seed = std::random_device{}();
  if (const char* given = std::getenv("VEXA_FUZZ_SEED")) seed = std::strtoull(given, nullptr, 10);
  RecordProperty("seed", std::to_string(seed));
  std::printf("seed %llu (VEXA_FUZZ_SEED=%llu runs these lines again)\n", static_cast<unsigned long long>(seed),
              static_cast<unsigned long long>(seed));
  std::signal(SIGPIPE, SIG_IGN);

  std::string pattern = (fs::temp_directory_path() / "vexa-run-fuzz-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern, sandbox = root / "sandbox", outside = root / "outside";
  fs::create_directories(sandbox / "D");
  fs::create_directories(outside);
  const std::string image = FixtureBytes("SUPPE.BLD");
  std::ofstream(outside / "SUPPE.BLD", std::ios::binary) << image;
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "SUPPE.BLD", sandbox / "SUPPE.BLD");
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "../e2e/files/KAPUTT.BLD", sandbox / "KAPUTT.BLD");
  fs::copy_file(fs::path(VEXA_RUN_FIXTURES) / "../e2e/files/REGELN.KFG", sandbox / "REGELN.KFG");
  std::ofstream(sandbox / "LEER.BLD");
  std::ofstream(sandbox / "W.rle") << "3D version=1 size=3\nx = 3, y = 3, z = 1\nbo$obo$bo!\n";
  std::ofstream(sandbox / "BAD.rle") << "3D version=1 size=3\nx = 3, y = 3, z = 1\n9o!\n";
  std::ofstream(sandbox / "KURZ.KFG") << "12345";
  std::ofstream(sandbox / "D" / "innen.bld", std::ios::binary) << image;
  std::ofstream(sandbox / "FEST.BLD", std::ios::binary) << image;
  fs::permissions(sandbox / "FEST.BLD", fs::perms(0444));
  fs::create_symlink("SUPPE.BLD", sandbox / "LINK.BLD");
  fs::create_symlink("D", sandbox / "LINK-D");
  fs::create_symlink("fehlt/ziel.bld", sandbox / "OFFEN");
  fs::create_symlink("RING2", sandbox / "RING");
  fs::create_symlink("RING", sandbox / "RING2");
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", (sandbox / "SOCKET").c_str());
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::close(fd);
  }
  const auto outsideBefore = Snapshot(outside);
  const auto rootBefore = Snapshot(root);

  std::vector<std::vector<std::string>> lines;
  Lines make(seed, sandbox);
  for (int i = 0; i < kMostLines; ++i) lines.push_back(make.Next());

  std::mutex failuresGuard;
  std::vector<std::string> failures;
  std::atomic<int> next{0}, ran{0};
  const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
  {
    PipePartners partners(sandbox, image);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
      workers.emplace_back([&, w] {
        std::mt19937 stdinChoice(static_cast<unsigned>(seed) + static_cast<unsigned>(w));
        for (int i; (i = next++) < kMostLines && std::chrono::steady_clock::now() < deadline;) {
          std::vector<std::string> args = lines[static_cast<std::size_t>(i)];
          args.insert(args.begin(), VEXA3D_RUN);
          run_test::RunSetup setup;
          setup.alarmSeconds = 60;
          setup.input = true;
          if (stdinChoice() % 2) setup.inputBytes = image;
          const run_test::Ran result = run_test::RunIn(sandbox, args, setup);
          ++ran;
          if (const std::string wrong = Judge(result); !wrong.empty()) {
            std::lock_guard<std::mutex> lock(failuresGuard);
            failures.push_back(Shown(lines[static_cast<std::size_t>(i)]) + ": " + wrong);
          }
        }
      });
    for (std::thread& t : workers) t.join();
  }
  std::printf("%d random command lines run\n", ran.load());
  for (const std::string& f : failures) ADD_FAILURE() << f;

  EXPECT_EQ(Snapshot(outside), outsideBefore) << "a file outside the runner's folder changed";
  // Beside the sandbox and the folder outside it, nothing new.
  auto rootAfter = Snapshot(root);
  for (auto it = rootAfter.begin(); it != rootAfter.end();)
    it = it->first.rfind("sandbox", 0) == 0 && it->first != "sandbox" ? rootAfter.erase(it) : std::next(it);
  for (auto it = rootBefore.begin(); it != rootBefore.end(); ++it)
    if (it->first.rfind("sandbox/", 0) != 0) {
      EXPECT_EQ(rootAfter[it->first], it->second) << it->first;
    }
  EXPECT_EQ(rootAfter.size(), 3u) << "the sandbox, the folder outside and its file";
  for (const auto& [name, what] : Snapshot(sandbox))
    EXPECT_EQ(name.find(".vexa-save-"), std::string::npos) << "a temporary file left behind: " << name;
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
