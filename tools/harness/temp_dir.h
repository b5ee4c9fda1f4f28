// A fresh directory for one test, made the current directory while the test runs and removed
// with everything in it afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace harness {

class TempDir {
 public:
  TempDir() {
    // Each test sees its folders as a fresh run of the program would.
    platform::ResetDosServices();
    std::string pattern = (std::filesystem::temp_directory_path() / "vexa-test-XXXXXX").string();
    char* made = ::mkdtemp(pattern.data());
    root_ = made ? std::filesystem::path(made) : std::filesystem::path();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // Give back write permission a test took away so the tree can be removed.
    for (auto& e : std::filesystem::recursive_directory_iterator(root_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }

}  // namespace harness
