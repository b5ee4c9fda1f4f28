#include "harness/frame.h"

#include <system_error>

#include "harness/frame_compare.h"
#include "platform/screen_png.h"

namespace harness {
namespace {

// The test that wrote the last pictures and how many pairs it has written, so a second failed
// comparison in one test keeps the first pair.
std::string picturesTest;
int picturesWritten = 0;

std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return "outside-a-test";
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '.';
  return name;
}

// Writes the pair and says where it went, or why it could not.
std::string WritePictures(const Frame& expected, const Frame& actual) {
  const std::string test = CurrentTestName();
  const std::filesystem::path folder = FailureFolder();
  std::error_code ec;
  if (test != picturesTest) {
    // Pictures of an earlier run of this test would mislead.
    std::filesystem::remove_all(folder, ec);
    picturesTest = test;
    picturesWritten = 0;
  }
  std::filesystem::create_directories(folder, ec);
  // The first pair is expected.png and actual.png, later ones expected-2.png and so on.
  std::string name;
  if (++picturesWritten > 1) name.append("-").append(std::to_string(picturesWritten));
  name.append(".png");
  const std::filesystem::path e = folder / ("expected" + name), a = folder / ("actual" + name);
  if (!platform::WriteIndexedPng(e.string(), expected.data()) ||
      !platform::WriteIndexedPng(a.string(), actual.data()))
    return "; the pictures could not be written to " + folder.string();
  return "; pictures: " + e.string() + " and " + a.filename().string();
}

}  // namespace

Frame Snapshot() {
  const std::uint8_t* p = platform::ScreenPixels();
  return Frame(p, p + kW * kH);
}

::testing::AssertionResult SameFrame(const Frame& expected, const Frame& actual) {
  if (expected.size() != static_cast<std::size_t>(kW * kH) || actual.size() != expected.size())
    return ::testing::AssertionFailure() << "not whole frames: " << expected.size() << " and " << actual.size()
                                         << " pixels";
  const FrameDifference d = CompareFrames(expected.data(), actual.data());
  if (d.count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << d.count << (d.count == 1 ? " pixel differs" : " pixels differ")
                                       << ", first at (" << d.x << ", " << d.y << "): expected " << int(d.expected)
                                       << ", got " << int(d.actual) << WritePictures(expected, actual);
}

std::filesystem::path FailureFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path beside = ec ? std::filesystem::temp_directory_path() : exe.parent_path();
  return beside / CurrentTestName();
}

}  // namespace harness
