#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

extern char** environ;

namespace test_x {
namespace {

// The pointers borrow from args, so args must outlive the result and stay unchanged. The exec and
// spawn calls need the closing null to find the end.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// The environment with DISPLAY replaced.
std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  // The old entry is dropped first so the child sees a single DISPLAY. Matching with the "=" keeps
  // variables whose names merely begin the same way.
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

// Xlib's own handler ends the process on any protocol error, such as reading a window that is
// not mapped yet; the tests ask again instead.
class XErrorsNoted {
 public:
  // Xlib gives its handler no user pointer, so the flag is static and each new object clears it.
  // Two objects alive at once would share it.
  XErrorsNoted() : previous_(XSetErrorHandler(Note)) { failed_ = false; }
  ~XErrorsNoted() { XSetErrorHandler(previous_); }
  // Whether any request sent on d so far failed.
  bool Failed(Display* d) const {
    // Requests are buffered and their errors arrive later. XSync waits until the server has
    // handled them all, so Note has run for any failure before the flag is read.
    XSync(d, False);
    return failed_;
  }

 private:
  static int Note(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }
  static inline bool failed_ = false;
  int (*previous_)(Display*, XErrorEvent*);
};

// Counts the zero bits below the lowest set bit of a colour mask: 0xFF0000 gives 16, 0xFF00 gives
// 8. A mask of 0 ends the loop at once and gives 0.
int Shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

bool Installed(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

bool XServer::Start(int width, int height, std::string& why) {
  int ready[2];
  if (pipe(ready) != 0) {
    why = "no pipe";
    return false;
  }
  // Xvfb picks a free display itself and writes its number once it accepts connections.
  std::string fd = std::to_string(ready[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end of the pipe keeps its number across fork and exec, so it can be passed as text.
  // With -noreset the server keeps its state when its last client leaves, which happens often here
  // because the helpers connect and disconnect per call.
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv = Argv(args);
  // Taken before the fork, so the child has something to compare getppid() with.
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // A test process that ends without stopping the server (a fatal X error exits it) must not
    // leave Xvfb running: it would hold the test's output open and the test runner would wait
    // for it forever. So the server dies with its test, and writes nowhere the runner reads.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended before prctl took effect, no death signal would ever come. The child
    // then has another parent and leaves by itself.
    if (getppid() != parent) _exit(126);
    close(ready[0]);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  // With the parent's write end closed, an Xvfb that dies early gives end of file, and the loop
  // below stops at once instead of using up its 20 seconds.
  close(ready[1]);
  if (pid_ < 0) {
    close(ready[0]);
    pid_ = -1;
    why = "Xvfb could not be started";
    return false;
  }
  std::string number;
  pollfd p{ready[0], POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // Waits in slices of 200 ms so that the deadline is checked again even when nothing arrives.
    if (poll(&p, 1, 200) <= 0) continue;
    char c;
    if (read(ready[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(ready[0]);
  // Nothing was reported, for example because exec failed, so Stop reaps the child. Otherwise "99"
  // and a newline become ":99".
  if (number.empty()) {
    Stop();
    why = "Xvfb did not report a display";
    return false;
  }
  display_ = ":" + number;
  return true;
}

void XServer::Stop() {
  // Makes a second call harmless, as when the destructor follows an explicit Stop. It also keeps
  // -1 away from kill, which would signal every process it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Only -2 means the server is still running. With any other result there is no child left to
  // wait for.
  if (WaitForExit(pid_, 5000) == -2) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

namespace {

// A program that has not ended by then hangs: it is killed, and the test fails instead of waiting.
constexpr int kRunLimitMs = 60000;

// Runs args in env; its standard output, and its standard error into errors when given.
std::string RunIn(const std::vector<std::string>& env, const std::vector<std::string>& args, int& exitCode,
                  std::string* errors) {
  // Stays -1 on every path but a normal exit: no pipe, a failed spawn, or an end by signal.
  exitCode = -1;
  int out[2], err[2];
  if (pipe(out) != 0) return {};
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  std::vector<char*> envp = Argv(env);
  std::vector<char*> argv = Argv(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Without errors the child keeps the test's own standard error. The err pipe then carries
  // nothing and merely reports its end.
  if (errors) posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held these write ends, the reads below would never see end of file.
  close(out[1]);
  close(err[1]);
  std::string text;
  if (rc == 0) {
    // Both pipes at once, so a program that fills one while the other is read never blocks.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&text, errors};
    int open = 2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRunLimitMs);
    while (open > 0) {
      // Worked out anew each round, so the limit covers the whole run and not each wait.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) {
        kill(pid, SIGKILL);
        break;
      }
      for (int i = 0; i < 2; ++i) {
        // A hang-up must lead to a read too, since that is how the end of a pipe is noticed and
        // any remaining bytes are fetched.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[256];
        ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
          if (into[i]) into[i]->append(buffer, static_cast<std::size_t>(n));
        } else {
          // poll skips negative descriptors. The real one is still held in out or err and is
          // closed at the end.
          fds[i].fd = -1;
          --open;
        }
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  }
  close(out[0]);
  close(err[0]);
  return text;
}

}  // namespace

std::string Run(const std::string& display, const std::vector<std::string>& args, int& exitCode) {
  return RunIn(EnvironmentWith(display), args, exitCode, nullptr);
}

std::string RunWithout(const std::vector<std::string>& unset, const std::vector<std::string>& args, int& exitCode,
                       std::string& errors) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool keep = true;
    // Unsetting "DISPLAY" drops "DISPLAY=:0" but keeps "DISPLAYS=1". A variable not listed is
    // inherited, DISPLAY included.
    for (const std::string& name : unset) keep = keep && entry.rfind(name + "=", 0) != 0;
    if (keep) env.push_back(entry);
  }
  return RunIn(env, args, exitCode, &errors);
}

// Returns -1 when the fork fails. A folder that cannot be entered shows up later as exit status
// 126, a program that cannot be run as 127. The caller has to reap the process, for instance with
// WaitForExit.
pid_t Spawn(const std::string& display, const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> env = EnvironmentWith(display);
  std::vector<char*> envp = Argv(env);
  std::vector<char*> argv = Argv(args);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    // execve does not search PATH, so args[0] must be a path. A relative one is resolved from
    // folder, because chdir came first.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

int WaitForExit(pid_t pid, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    // This reaps the process, so a second call for the same pid gets -1 from the line below.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    // Checked after waitpid, so a timeout of 0 still asks once.
    if (std::chrono::steady_clock::now() >= deadline) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

unsigned long FindWindow(const std::string& display, const std::string& title) {
  int code;
  // Only a window that is shown: a program may make and drop others before it. What follows a
  // dash (the program's pace) is the window's state, not its name.
  std::string out =
      Run(display, {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "( - .*)?$"}, code);
  std::stringstream lines(out);
  unsigned long id = 0;
  lines >> id;
  return id;
}

bool Capture(const std::string& display, unsigned long window, Picture& picture) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XErrorsNoted errors;
  XWindowAttributes attributes;
  bool ok = XGetWindowAttributes(d, window, &attributes) != 0;
  XImage* image = ok ? XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                                 static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
                     : nullptr;
  if (image && errors.Failed(d)) {
    XDestroyImage(image);
    image = nullptr;
  }
  if (image) {
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
    // Pixels of 32 bits in the host's order are read from the rows at once: a picture a few
    // milliseconds long, where one read a pixel takes many.
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == hostOrder;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        unsigned long p = 0;
        if (direct) {
          std::uint32_t word;
          std::memcpy(&word, image->data + static_cast<std::size_t>(y) * image->bytes_per_line + 4 * x, 4);
          p = word;
        } else {
          p = XGetPixel(image, x, y);
        }
        std::uint32_t r = static_cast<std::uint32_t>((p & image->red_mask) >> rs);
        std::uint32_t g = static_cast<std::uint32_t>((p & image->green_mask) >> gs);
        std::uint32_t b = static_cast<std::uint32_t>((p & image->blue_mask) >> bs);
        picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = (r << 16) | (g << 8) | b;
      }
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return image != nullptr;
}

std::string WindowClass(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return {};
  XErrorsNoted errors;
  XClassHint hint{};
  std::string name;
  if (XGetClassHint(d, window, &hint) != 0 && !errors.Failed(d)) {
    if (hint.res_class) name = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XCloseDisplay(d);
  return name;
}

bool MinimumSize(const std::string& display, unsigned long window, int& width, int& height) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XErrorsNoted errors;
  XSizeHints hints{};
  long supplied = 0;
  // The hints may exist without a minimum size, so the flag decides whether min_width and
  // min_height mean anything. On false, width and height are left alone.
  bool ok = XGetWMNormalHints(d, window, &hints, &supplied) != 0 && !errors.Failed(d) && (hints.flags & PMinSize);
  if (ok) {
    width = hints.min_width;
    height = hints.min_height;
  }
  XCloseDisplay(d);
  return ok;
}

bool SendCloseRequest(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XErrorsNoted errors;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. True means the
  // server accepted the request, not that the window has closed.
  bool ok = XSendEvent(d, window, False, NoEventMask, &e) != 0 && !errors.Failed(d);
  XCloseDisplay(d);
  return ok;
}

namespace {

void SendClientMessage(Display* d, ::Window to, Atom type, const long (&data)[5]) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = to;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  // Format 32 data is passed to Xlib as longs, even where a long has 64 bits.
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(d, to, False, NoEventMask, &e);
  XFlush(d);
}

}  // namespace

bool DropFileOnto(const std::string& display, unsigned long window, const std::string& path) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XErrorsNoted errors;
  const ::Window root = DefaultRootWindow(d);
  // Never mapped: it only owns the selection and serves as the address for the target's replies.
  const ::Window source = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  auto atom = [&](const char* name) { return XInternAtom(d, name, False); };
  const Atom selection = atom("XdndSelection"), uriList = atom("text/uri-list");
  // Ownership comes before the first message, since the target may ask for the data as soon as it
  // hears of the drag.
  XSetSelectionOwner(d, selection, source, CurrentTime);
  int rootX = 0, rootY = 0;
  ::Window child;
  // XDND positions are root coordinates, packed with x in the upper 16 bits and y in the lower.
  // For a window at (200, 150) the point becomes (300, 250), sent as (300 << 16) | 250.
  XTranslateCoordinates(d, window, root, 100, 100, &rootX, &rootY, &child);
  const long version = 5;
  const long sourceId = static_cast<long>(source);
  // The protocol version sits in the top byte, so 5 becomes 0x05000000. The clear lowest bit says
  // that the types fit in the three fields that follow.
  SendClientMessage(d, window, atom("XdndEnter"), {sourceId, version << 24, static_cast<long>(uriList), 0, 0});
  SendClientMessage(d, window, atom("XdndPosition"),
                    {sourceId, 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime,
                     static_cast<long>(atom("XdndActionCopy"))});
  // The window answers the position with its status, then asks for the data of the drop.
  const std::string uris = "file://" + path + "\r\n";
  // dropped makes sure that XdndDrop goes out once, even if the target sends several statuses.
  bool dropped = false, finished = false;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!finished && std::chrono::steady_clock::now() < end) {
    // XNextEvent blocks on an empty queue, which would defeat the deadline.
    if (XPending(d) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && e.xclient.message_type == atom("XdndStatus") && !dropped) {
      dropped = true;
      SendClientMessage(d, window, atom("XdndDrop"), {sourceId, 0, CurrentTime, 0, 0});
    } else if (e.type == SelectionRequest) {
      const XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.requestor = r.requestor;
      answer.xselection.selection = r.selection;
      answer.xselection.target = r.target;
      answer.xselection.time = r.time;
      // None tells the requestor that the conversion was refused; it stands for every target but
      // the URI list.
      answer.xselection.property = None;
      if (r.target == uriList) {
        // The data must be in place before the notify is sent, because the requestor reads the
        // property when that event arrives.
        XChangeProperty(d, r.requestor, r.property, uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
        answer.xselection.property = r.property;
      }
      XSendEvent(d, r.requestor, False, NoEventMask, &answer);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == atom("XdndFinished")) {
      finished = true;
    }
  }
  XDestroyWindow(d, source);
  const bool ok = finished && !errors.Failed(d);
  XCloseDisplay(d);
  return ok;
}

bool SilentWindowManager::Start(const std::string& display) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  // Kept open after returning, because the check window lives only as long as its connection. The
  // destructor closes it.
  display_ = d;
  const ::Window root = DefaultRootWindow(d);
  ::Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  check_ = check;
  const Atom checkAtom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  // The root names the check window and the check window names itself. Clients compare the two to
  // tell a running manager from a property left behind.
  XChangeProperty(d, root, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
  XChangeProperty(d, check, checkAtom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
  Atom supported[2] = {XInternAtom(d, "_NET_WM_STATE", False), XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False)};
  XChangeProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(supported), 2);
  // Makes the properties visible to other clients before Start returns, so a program spawned next
  // finds them.
  XSync(d, False);
  return true;
}

SilentWindowManager::~SilentWindowManager() {
  Display* d = static_cast<Display*>(display_);
  if (!d) return;
  const ::Window root = DefaultRootWindow(d);
  // The root window belongs to the server, so its properties would outlive this connection if they
  // were not deleted.
  XDeleteProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False));
  XDeleteProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False));
  XDestroyWindow(d, check_);
  XCloseDisplay(d);
}

}  // namespace test_x
