#include "platform/sdl/detail/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl {
namespace {

bool X11Of(SDL_Window* window, Display*& display, Window& xWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return display != nullptr;
}

// The window a property of type WINDOW names; 0 when there is none.
Window WindowProperty(Display* display, Window of, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window result = 0;
  if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1)
    result = *reinterpret_cast<Window*>(data);
  if (data) XFree(data);
  return result;
}

bool AtomListHolds(Display* display, Window of, Atom property, Atom wanted) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, of, property, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_ATOM && format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

// A window that has gone away leaves its id behind on the root; asking about it is an error the
// server sends back, which must not end the program.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

FullScreenWay HowToFillTheScreen(SDL_Window* window) {
  Display* display;
  Window xWindow;
  if (!X11Of(window, display, xWindow)) return FullScreenWay::kVideoLibrary;
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  XSync(display, False);
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreError);
  // A running manager names a child window on the root that names itself again; a name left by
  // a manager that has ended points nowhere.
  const Window child = WindowProperty(display, root, check);
  const bool running = child != 0 && WindowProperty(display, child, check) == child;
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!running) return FullScreenWay::kGeometry;
  const bool supports = AtomListHolds(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                                      XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  return supports ? FullScreenWay::kWindowManager : FullScreenWay::kGeometry;
}

void AskWindowManagerForFullScreen(SDL_Window* window, bool on) {
  Display* display;
  Window xWindow;
  if (!X11Of(window, display, xWindow)) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xWindow;
  e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  e.xclient.data.l[2] = 0;
  e.xclient.data.l[3] = 1;  // from an ordinary application
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display);
}

}  // namespace platform::sdl
