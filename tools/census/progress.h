// The census's bar on a terminal: soups done, soups a second and the time left; nothing where
// standard error goes elsewhere.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace censustool {

class Progress {
 public:
  explicit Progress(std::uint64_t total);
  void Done(std::uint64_t done);
  // A census that ends early leaves the bar's line behind it.
  void Stop();

  // The bar's line after `seconds` with `done` of `total` soups.
  static std::string Line(std::uint64_t done, std::uint64_t total, double seconds);

 private:
  std::uint64_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace censustool
