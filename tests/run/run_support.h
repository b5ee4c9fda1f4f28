// The batch runner's tests run its executable as a user runs it: in a folder of their own, with
// what its standard input is given, its output and errors read to the end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace run_test {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;    // the exit code; -1 when a signal ended it
  int signal = 0;   // the signal that ended it
  std::string out, errors;
};

struct RunSetup {
  int umask = -1;                   // the process's own, where given
  std::int64_t fileSizeLimit = -1;  // as `ulimit -f`, in bytes, where given
  bool input = false;               // standard input: a pipe that gives inputBytes, then ends
  std::string inputBytes;
  unsigned alarmSeconds = 0;        // where given, SIGALRM ends it after so long
};

// A program started in a folder; Wait reads its output and errors to the end.
class Child {
 public:
  Child(const fs::path& folder, const std::vector<std::string>& args, const RunSetup& setup = {}) {
    // Made before the fork: a child of a process with threads may call nothing that allocates.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Close-on-exec, so that a program started meanwhile by another thread holds no end of them.
    int in[2] = {-1, -1};
    if (::pipe2(out_, O_CLOEXEC) != 0 || ::pipe2(err_, O_CLOEXEC) != 0 || (setup.input && ::pipe2(in, O_CLOEXEC) != 0))
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out_[1], 1);
      ::dup2(err_[1], 2);
      ::close(out_[0]);
      ::close(err_[0]);
      if (setup.input) {
        ::dup2(in[0], 0);
        ::close(in[1]);
      }
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      if (setup.umask >= 0) ::umask(static_cast<mode_t>(setup.umask));
      if (setup.fileSizeLimit >= 0) {
        const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), static_cast<rlim_t>(setup.fileSizeLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      if (setup.alarmSeconds > 0) ::alarm(setup.alarmSeconds);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out_[1]);
    ::close(err_[1]);
    if (setup.input) {
      ::close(in[0]);
      // Small inputs fit the pipe: written whole before the output is read.
      if (::write(in[1], setup.inputBytes.data(), setup.inputBytes.size()) < 0) {}
      ::close(in[1]);
    }
  }
  // A program the test did not wait for (a failed assertion) is not left running.
  ~Child() {
    if (pid_ <= 0 || waited_) return;
    ::kill(pid_, SIGKILL);
    Wait();
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }

  Ran Wait() {
    Ran ran;
    pollfd fds[2] = {{out_[0], POLLIN, 0}, {err_[0], POLLIN, 0}};
    std::string* into[2] = {&ran.out, &ran.errors};
    for (int open = 2; open > 0 && ::poll(fds, 2, -1) > 0;)
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          into[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          ::close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        }
      }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    if (WIFEXITED(status)) ran.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ran.signal = WTERMSIG(status);
    return ran;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
  int out_[2] = {-1, -1}, err_[2] = {-1, -1};
};

inline Ran RunIn(const fs::path& folder, const std::vector<std::string>& args, const RunSetup& setup = {}) {
  return Child(folder, args, setup).Wait();
}

inline std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> Lines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A folder of the test's own that the programs run in; kept where the test failed, to be looked at.
class InItsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vexa-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(folder_);
  }
  // Everything the folder holds, as paths below it.
  std::vector<std::string> Contents() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder_)) names.push_back(fs::relative(e.path(), folder_));
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

}  // namespace run_test
