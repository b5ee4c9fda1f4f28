// Fixtures of file-system faults shared by the file tests: a piece of a test run in a child
// process, a current folder whose path is longer than the host allows, and what a folder holds.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/temp_dir.h"

namespace files_test {

// Runs body in a child process, for what must not touch the test process itself (a file-size
// limit, a mount of its own) and for what may end the process it runs in. The child hands back
// one plain struct of what it saw. True when the child ran body to its end and passed its result
// back; a child ended by a signal fails the test here.
template <typename Result>
bool InChild(Result& result, const std::function<Result()>& body) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(30);
    Result r = body();
    ssize_t written = ::write(fds[1], &r, sizeof r);
    ::_exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
  }
  ::close(fds[1]);
  ssize_t got = ::read(fds[0], &result, sizeof result);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return got == static_cast<ssize_t>(sizeof result) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A chain of folders entered by relative steps until the path is longer than the host allows;
// the current directory while it lives. Removed by relative steps again, with anything a test
// left in the deepest one.
class TooDeepFolder {
 public:
  explicit TooDeepFolder(const std::filesystem::path& base) : base_(base) {
    std::filesystem::current_path(base_);
    for (int i = 0; i < kDepth; ++i)
      if (::mkdir(kPart.c_str(), 0755) != 0 || ::chdir(kPart.c_str()) != 0) return;
  }
  ~TooDeepFolder() {
    std::vector<int> fds = {::open(base_.c_str(), O_RDONLY | O_DIRECTORY)};
    for (int i = 0; i < kDepth && fds.back() >= 0; ++i)
      fds.push_back(::openat(fds.back(), kPart.c_str(), O_RDONLY | O_DIRECTORY));
    std::error_code ec;
    std::filesystem::current_path(base_, ec);
    if (DIR* d = ::fdopendir(::dup(fds.back()))) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ::unlinkat(fds.back(), e->d_name, 0);
      ::closedir(d);
    }
    for (std::size_t i = fds.size() - 1; i >= 1; --i) {
      ::close(fds[i]);
      ::unlinkat(fds[i - 1], kPart.c_str(), AT_REMOVEDIR);
    }
    ::close(fds[0]);
  }
  TooDeepFolder(const TooDeepFolder&) = delete;
  TooDeepFolder& operator=(const TooDeepFolder&) = delete;

 private:
  static constexpr int kDepth = 20;
  inline static const std::string kPart = std::string(250, 'T');
  std::filesystem::path base_;
};

// Every entry of a folder by its host name, with the bytes of the regular files (a link and
// anything else with none), to compare the folder before and after.
inline std::map<std::string, std::vector<std::uint8_t>> FolderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir)) {
    std::vector<std::uint8_t> bytes;
    if (e.is_regular_file() && !e.is_symlink()) bytes = harness::ReadBytes(e.path().string());
    out[e.path().filename().string()] = bytes;
  }
  return out;
}

}  // namespace files_test
