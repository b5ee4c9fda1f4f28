// A private X server for the window tests: Xvfb on a display it picks itself, plus the X tools
// the tests drive it with.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_x {

// Whether a program is on the PATH.
bool Installed(const char* program);

class XServer {
 public:
  ~XServer() { Stop(); }
  // Starts Xvfb with one screen of width x height at 24 bits; false (and why) when it cannot.
  bool Start(int width, int height, std::string& why);
  void Stop();
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs a program with DISPLAY set and returns its standard output; exitCode is its exit status
// (-1 when it could not be run or did not end normally, as when it had to be killed after a
// minute).
std::string Run(const std::string& display, const std::vector<std::string>& args, int& exitCode);
// The same in an environment of the test's own without these variables; errors receives the
// program's standard error.
std::string RunWithout(const std::vector<std::string>& unset, const std::vector<std::string>& args, int& exitCode,
                       std::string& errors);

// Starts a program with DISPLAY set in the folder given, without waiting.
pid_t Spawn(const std::string& display, const std::vector<std::string>& args, const std::string& folder);
// Waits up to timeoutMs for the process to end; its exit status, or -1 on a signal, -2 on timeout.
int WaitForExit(pid_t pid, int timeoutMs);

// The X id of the first shown window with this title, alone or followed by " - " and more; 0 when
// there is none (yet).
unsigned long FindWindow(const std::string& display, const std::string& title);

// The window's content as 0x00RRGGBB pixels, row-major.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
bool Capture(const std::string& display, unsigned long window, Picture& picture);

// The class of the window's WM_CLASS, by which a desktop matches it to its menu entry; empty when
// it has none.
std::string WindowClass(const std::string& display, unsigned long window);

// The smallest size the window asks a window manager to allow; false when it asks for none.
bool MinimumSize(const std::string& display, unsigned long window, int& width, int& height);

// What a window manager sends when the user clicks the close button.
bool SendCloseRequest(const std::string& display, unsigned long window);

// Drops a file onto the window as a file manager does (the XDND protocol, the path offered as
// text/uri-list); true when the window took it and said it was finished.
bool DropFileOnto(const std::string& display, unsigned long window, const std::string& path);

// Sets the properties by which a window manager tells that it can make windows fill the screen,
// and then does nothing: every request is refused by silence. Gone with the object.
class SilentWindowManager {
 public:
  ~SilentWindowManager();
  bool Start(const std::string& display);

 private:
  void* display_ = nullptr;  // the X connection that owns the check window
  unsigned long check_ = 0;
};

}  // namespace test_x
