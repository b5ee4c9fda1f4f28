#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace censustool {

namespace {
// The bar is drawn again at most this often, and once at the end.
constexpr auto kRedraw = std::chrono::milliseconds(100);
}  // namespace

Progress::Progress(std::uint64_t total)
    : total_(total), shown_(isatty(STDERR_FILENO) && total > 0), start_(std::chrono::steady_clock::now()) {}

std::string Progress::Line(std::uint64_t done, std::uint64_t total, double seconds) {
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(total ? done * kWidth / total : kWidth);
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  char text[160];
  if (done == 0 || rate <= 0) {
    std::snprintf(text, sizeof text, "[%s] %llu/%llu soups", std::string(kWidth, '.').c_str(),
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(total));
    return text;
  }
  const auto left = static_cast<unsigned long long>(static_cast<double>(total - done) / rate + 0.5);
  std::snprintf(text, sizeof text, "[%s%s] %llu/%llu soups, %.0f soups/s, %llu:%02llu:%02llu left",
                std::string(filled, '#').c_str(), std::string(kWidth - filled, '.').c_str(),
                static_cast<unsigned long long>(done), static_cast<unsigned long long>(total), rate, left / 3600,
                left / 60 % 60, left % 60);
  return text;
}

void Progress::Done(std::uint64_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - last_ < kRedraw && done != total_) return;
  last_ = now;
  drawn_ = true;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The line is cleared to its end, as a shorter one may follow a longer.
  std::fprintf(stderr, "\r%s\x1b[K", Line(done, total_, seconds).c_str());
  if (done == total_) {
    std::fputc('\n', stderr);
    shown_ = false;
  }
  std::fflush(stderr);
}

void Progress::Stop() {
  if (shown_ && drawn_) std::fputc('\n', stderr);
  shown_ = false;
}

}  // namespace censustool
