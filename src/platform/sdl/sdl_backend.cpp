// The window backend. The program only ever polls; everything the window does happens inside
// those polls: input is pumped into the mouse driver and the key queue at most about once a
// millisecond, the frame is presented at most about 60 times a second when it has changed, and
// a program that only waits is put to sleep until the next event. A paced piece of work waits for
// its schedule between the polls, in the window's event wait, so input is taken while it waits.
//
// The picture always follows the sizes the system reports for the window and its drawable, never
// the sizes the backend asked for: a request to fill the screen may be granted, refused or
// granted late, and each answer arrives as an ordinary change of size.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/pace.h"
#include "platform/present.h"
#include "platform/screen_png.h"
#include "platform/sdl/detail/keys.h"
#include "platform/sdl/detail/layout.h"
#include "platform/sdl/detail/pace_schedule.h"
#include "platform/sdl/detail/pointer_queue.h"
#include "platform/sdl/detail/shrink.h"
#include "platform/sdl/detail/tone.h"
#include "platform/sdl/detail/video_driver.h"
#include "platform/sdl/detail/x11_window.h"
#include "platform/sdl/window_state.h"

namespace platform::sdl {
namespace {

constexpr Uint64 kFrameMs = 16;         // about 60 presentations a second at most
constexpr Uint64 kPresentShare = 4;     // a frame waits at least this many times its own presenting
constexpr Uint64 kIdleAfterMs = 100;    // no drawing and no input for this long: the program waits
constexpr Uint64 kLongIdleMs = 1000;
constexpr Uint32 kIdleSleepMs = 10;     // longest sleep in one poll; an event ends it at once
constexpr Uint32 kLongIdleSleepMs = 30;
constexpr Uint64 kBusyGapMs = 2;        // this long between polls: the program computes, it does not wait
constexpr unsigned kDrawingPollsPerClock = 64;
constexpr int kSmallestWindowShare = 4;  // on a desktop smaller than the screen: a quarter of it

// What the presented picture depends on besides the framebuffer.
struct Look {
  std::uint64_t screenChanges;
  std::array<std::uint32_t, 6> pointerCalls;  // show, hide, set position, ranges, shape
  std::array<std::uint32_t, 16> colours;
  int pointerX, pointerY;
  bool operator==(const Look&) const = default;
};

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<std::uint32_t> frame, shrunk;
  Shrink shrink;

  bool fullScreen = false;
  FullScreenWay fullScreenWay = FullScreenWay::kVideoLibrary;
  SDL_Rect windowed{};  // where the window was before it was moved over the whole screen

  PointerQueue pointer;

  PaceSchedule work;
  Uint64 workBeganMs = 0, lastCpuCheckMs = 0;
  std::int64_t workCpuBeganUs = 0;
  bool workShown = false;  // the work without a pace has taken long enough to show its progress

  Uint64 lastPump = 0, lastPresentCheck = 0, lastActivity = 0, lastPollEnd = 0;
  Uint64 presentGap = kFrameMs;
  std::uint64_t changesSeen = 0, changesAtClock = 0;
  std::uint64_t pacedSteps = 0, stepsAtClock = 0;
  unsigned drawingPolls = 0;
  Look presented{};
  bool mustPresent = true;
};

Window w;

struct WindowOptions {
  int scale = 0;
  bool fullScreen = false;
};
WindowOptions options;
std::uint32_t paceMs = kDefaultPaceMs;

std::int64_t NowUs() {
  const Uint64 count = SDL_GetPerformanceCounter(), perSecond = SDL_GetPerformanceFrequency();
  return static_cast<std::int64_t>(count / perSecond * 1000000 + count % perSecond * 1000000 / perSecond);
}

// The time this thread has run, which a busy machine does not add to.
std::int64_t ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// Where the screen sits in the drawable, from the sizes the system reports now.
struct Placement {
  Rect picture;        // in drawable pixels
  int windowW, windowH;  // the window in the units of its events
  int drawableW, drawableH;
};

Placement CurrentPlacement() {
  Placement p{};
  SDL_GetWindowSize(w.window, &p.windowW, &p.windowH);
  if (SDL_GetRendererOutputSize(w.renderer, &p.drawableW, &p.drawableH) != 0) {
    p.drawableW = p.windowW;
    p.drawableH = p.windowH;
  }
  p.picture = PresentationRect(p.drawableW, p.drawableH);
  return p;
}

Look CurrentLook() {
  Look look{};
  look.screenChanges = ScreenChangeCount();
  const int functions[6] = {1, 2, 4, 7, 8, 9};
  for (int i = 0; i < 6; ++i) look.pointerCalls[i] = MouseFunctionCalls(functions[i]);
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = PresentedColour(static_cast<std::uint8_t>(c));
    look.colours[c] = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  }
  look.pointerX = w.pointer.X();
  look.pointerY = w.pointer.Y();
  return look;
}

void Present() {
  RenderFrame(w.frame.data(), true);
  const Placement p = CurrentPlacement();
  const Rect& r = p.picture;
  // The texture is always the screen's size: a smaller picture uses its top left corner, so a
  // resize creates nothing.
  SDL_Rect source{0, 0, kScreenWidth, kScreenHeight};
  if (r.w < kScreenWidth) {
    w.shrink.Apply(w.frame.data(), r.w, r.h, w.shrunk.data(), kScreenWidth);
    source = {0, 0, r.w, r.h};
    SDL_UpdateTexture(w.texture, &source, w.shrunk.data(), kScreenWidth * 4);
  } else {
    SDL_UpdateTexture(w.texture, nullptr, w.frame.data(), kScreenWidth * 4);
  }
  SDL_Rect dest{r.x, r.y, r.w, r.h};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, &source, &dest);
  SDL_RenderPresent(w.renderer);
}

void PresentIfChanged() {
  Look look = CurrentLook();
  if (!w.mustPresent && look == w.presented) return;
  Uint64 start = SDL_GetPerformanceCounter();
  Present();
  // Where presenting is slow (a software X server), frames come less often rather than
  // taking the drawing's time.
  Uint64 took = (SDL_GetPerformanceCounter() - start) * 1000 / SDL_GetPerformanceFrequency();
  w.presentGap = std::max(kFrameMs, kPresentShare * took);
  w.lastPresentCheck = SDL_GetTicks64();
  w.presented = look;
  w.mustPresent = false;
}

// Without a pace, a picture is shown once it is complete, so a run at full speed shows whole
// pictures, never a half-drawn or cleared view; one that takes the program more than a frame's
// time to draw shows its progress. The program's own time counts, not the clock's: a picture
// the machine merely interrupted is still a quick one, as is one whose presentation it slowed.
bool WaitsForTheWholePicture(Uint64 now) {
  if (!w.work.UnderWay() || w.work.Paced() || w.workShown) return false;
  if (now - w.workBeganMs < kFrameMs || now == w.lastCpuCheckMs) return true;
  w.lastCpuCheckMs = now;
  w.workShown = ThreadCpuUs() - w.workCpuBeganUs >= static_cast<std::int64_t>(kFrameMs) * 1000;
  return !w.workShown;
}

void PresentIfDue(Uint64 now) {
  if ((now - w.lastPresentCheck >= w.presentGap || w.mustPresent) && !WaitsForTheWholePicture(now)) {
    w.lastPresentCheck = now;
    PresentIfChanged();
  }
}

void ToScreen(int windowX, int windowY, int& x, int& y) {
  const Placement p = CurrentPlacement();
  // Events count in window units; the picture is placed in drawable pixels, which are more of
  // them on a high-density display.
  const long long dx = p.windowW > 0 ? static_cast<long long>(windowX) * p.drawableW / p.windowW : windowX;
  const long long dy = p.windowH > 0 ? static_cast<long long>(windowY) * p.drawableH / p.windowH : windowY;
  WindowToScreen(p.picture, static_cast<int>(dx), static_cast<int>(dy), x, y);
}

std::int16_t ButtonBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// The whole screen of the display the window is on.
SDL_Rect DisplayArea() {
  SDL_Rect area{0, 0, kScreenWidth, kScreenHeight};
  int display = SDL_GetWindowDisplayIndex(w.window);
  SDL_GetDisplayBounds(display < 0 ? 0 : display, &area);
  return area;
}

void ToggleFullScreen() {
  w.fullScreen = !w.fullScreen;
  // Leaving goes back the way the window came, whatever has started or ended meanwhile.
  if (w.fullScreen) w.fullScreenWay = HowToFillTheScreen(w.window);
  switch (w.fullScreenWay) {
    case FullScreenWay::kVideoLibrary:
      SDL_SetWindowFullscreen(w.window, w.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      break;
    case FullScreenWay::kWindowManager:
      AskWindowManagerForFullScreen(w.window, w.fullScreen);
      break;
    case FullScreenWay::kGeometry:
      if (w.fullScreen) {
        SDL_GetWindowPosition(w.window, &w.windowed.x, &w.windowed.y);
        SDL_GetWindowSize(w.window, &w.windowed.w, &w.windowed.h);
        const SDL_Rect area = DisplayArea();
        SDL_SetWindowPosition(w.window, area.x, area.y);
        SDL_SetWindowSize(w.window, area.w, area.h);
      } else {
        SDL_SetWindowSize(w.window, w.windowed.w, w.windowed.h);
        SDL_SetWindowPosition(w.window, w.windowed.x, w.windowed.y);
      }
      break;
  }
  w.mustPresent = true;
}

// F12: the screen as shown, beside the program's files. The program never sees the key.
void SaveScreenshot() {
  const ShortText name = FreeScreenshotName();
  const std::string shown = Utf8FromShortText(name);
  if (name.size() == 0) {
    std::fprintf(stderr, "Vexa 3D: no screenshot written: VEXA0001.PNG to VEXA9999.PNG all exist\n");
  } else if (WriteScreenPng(HostPathOf(name), false, false)) {
    std::fprintf(stderr, "Vexa 3D: screenshot %s\n", shown.c_str());
  } else {
    std::fprintf(stderr, "Vexa 3D: the screenshot %s could not be written: %s\n", shown.c_str(),
                 std::strerror(errno));
  }
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      RequestClose();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestClose();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A release outside the window may never arrive; nothing stays held.
          if (w.pointer.HeldButtons() != 0) w.pointer.ButtonsChanged(0);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          w.mustPresent = true;
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEMOTION: {
      int x, y;
      ToScreen(e.motion.x, e.motion.y, x, y);
      w.pointer.Moved(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      std::int16_t bit = ButtonBit(e.button.button);
      if (bit == 0) break;
      int x, y;
      ToScreen(e.button.x, e.button.y, x, y);
      w.pointer.Moved(x, y);
      const std::int16_t held = w.pointer.HeldButtons();
      w.pointer.ButtonsChanged(static_cast<std::int16_t>(e.type == SDL_MOUSEBUTTONDOWN ? (held | bit) : (held & ~bit)));
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
        if (!e.key.repeat) ToggleFullScreen();
        break;
      }
      if (key == SDLK_F12) {
        if (!e.key.repeat) SaveScreenshot();
        break;
      }
      // No screen of the program acts on these: a run reads no key, "Sprung" ignores all but Esc,
      // and a text field would only type their second code. Held down, they go on stepping.
      if (key == SDLK_PAGEUP || key == SDLK_PAGEDOWN) {
        SetPace(key == SDLK_PAGEUP ? FasterPace(paceMs) : SlowerPace(paceMs));
        break;
      }
      std::uint8_t codes[2];
      std::size_t n = DosKeyCodes(key, e.key.keysym.mod, codes);
      for (std::size_t i = 0; i < n; ++i) QueueKey(codes[i]);
      break;
    }
    case SDL_DROPFILE:
      if (e.drop.file) {
        DropFile(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_TEXTINPUT: {
      std::uint8_t codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      std::size_t n = DosTextCodes(e.text.text, codes, sizeof codes);
      for (std::size_t i = 0; i < n; ++i) QueueKey(codes[i]);
      break;
    }
    default:
      return;  // not input: the program is no less idle
  }
  w.lastActivity = SDL_GetTicks64();
}

void PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void CloseWindow() {
  if (w.texture) SDL_DestroyTexture(w.texture);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) {
    SDL_StopTextInput();
    SDL_DestroyWindow(w.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  w = Window{};
}

}  // namespace

void SetWindowOptions(int scale, bool fullScreen) { options = {scale, fullScreen}; }

void SetPace(std::uint32_t milliseconds) {
  paceMs = std::min(milliseconds, kLongestPaceMs);
  if (!w.window) return;
  w.work.ChangePace(paceMs, NowUs());
  SDL_SetWindowTitle(w.window, TitleForPace(paceMs).c_str());
}

std::uint32_t Pace() { return paceMs; }

bool FullScreenRequested() { return w.fullScreen; }

}  // namespace platform::sdl

namespace platform::backend {

using platform::sdl::w;

bool OpenScreen() {
  using namespace platform::sdl;
  if (w.window) return true;
#if defined(__GLIBC__)
  // The drawable's buffers are made anew at every resize. With the allocator's threshold left
  // to adapt, the first freed buffer raises it, and the later ones come from the heap, where
  // they stay as holes the process never gives back: memory grew with every resize.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  // The program asks its own quit question when the window is closed; SDL must not end it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Ctrl+C and kill end the program as they end any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  std::string whyNot;
  if (!StartVideo(whyNot)) {
    // Not the program's own graphics failure: nothing is wrong with it, it is only started where
    // no window can be shown.
    std::fprintf(stderr, "%s\n", whyNot.c_str());
    Halt(1);
  }

  int scale = 1;
  bool roomForTheScreen = true;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    scale = InitialScale(usable.w * 9 / 10, usable.h * 9 / 10);
    roomForTheScreen = usable.w >= kScreenWidth && usable.h >= kScreenHeight;
  }
  if (options.scale > 0) scale = options.scale;
  // Hidden until the renderer is made: a renderer may need a window of another kind, and the
  // first one is then replaced, which the user would see as a window coming and going.
  w.window = SDL_CreateWindow(TitleForPace(paceMs).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (w.window) {
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (w.renderer)
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                  kScreenHeight);
  if (!w.texture) {
    CloseWindow();
    return false;
  }
  // Smaller than the screen, every picture pixel stands for more than one screen pixel; only a
  // desktop too small for the screen should need that.
  if (roomForTheScreen)
    SDL_SetWindowMinimumSize(w.window, kScreenWidth, kScreenHeight);
  else
    SDL_SetWindowMinimumSize(w.window, kScreenWidth / kSmallestWindowShare, kScreenHeight / kSmallestWindowShare);
  SDL_ShowWindow(w.window);
  // The program draws its own pointer from the driver's masks.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  w.frame.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  w.shrunk.assign(w.frame.size(), 0);
  w.pointer.Reset();
  w.lastActivity = SDL_GetTicks64();
  w.changesSeen = w.changesAtClock = ScreenChangeCount();
  w.mustPresent = true;
  if (options.fullScreen) ToggleFullScreen();
  PresentIfChanged();
  return true;
}

void CloseScreen() { platform::sdl::CloseWindow(); }

void Poll() {
  using namespace platform::sdl;
  if (!w.window) return;
  std::uint64_t changes = ScreenChangeCount();
  const bool drawn = changes != w.changesSeen;
  w.changesSeen = changes;
  // While the program draws between polls, or goes through a picture at no pace (a poll after
  // every position, drawn or empty), even reading the clock at each would show: on a machine
  // whose clock is a system call, it took longer than the picture.
  if ((drawn || (w.work.UnderWay() && !w.work.Paced())) && ++w.drawingPolls < kDrawingPollsPerClock) {
    w.pointer.Poll(w.lastPump);
    return;
  }
  w.drawingPolls = 0;
  Uint64 now = SDL_GetTicks64();
  // A program that draws, or computes between its polls, or goes through paced work (which
  // may draw nothing for a while), is not waiting for input, whatever it does or does not show.
  if (changes != w.changesAtClock || w.pacedSteps != w.stepsAtClock || now - w.lastPollEnd >= kBusyGapMs)
    w.lastActivity = now;
  w.changesAtClock = changes;
  w.stepsAtClock = w.pacedSteps;
  if (now != w.lastPump) {
    w.lastPump = now;
    PumpEvents();
  }
  w.pointer.Poll(now);
  PresentIfDue(now);
  Uint64 idle = now - w.lastActivity;
  // A change still to be shown keeps the program awake; the last one, shown, stays in the driver.
  if (idle >= kIdleAfterMs && w.pointer.Settled()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(idle >= kLongIdleMs ? kLongIdleSleepMs : kIdleSleepMs))) {
      Handle(e);
      PumpEvents();
      w.pointer.Poll(now);
    }
    now = SDL_GetTicks64();
  }
  w.lastPollEnd = now;
}

bool MousePresent() {
  // SDL always offers a pointer device to a window.
  return true;
}

void ToneOn(std::uint16_t hertz) { platform::sdl::StartTone(hertz); }
void ToneOff() { platform::sdl::StopTone(); }

void BeginPacedWork(std::uint32_t steps) {
  using namespace platform::sdl;
  if (!w.window) return;
  w.work.Begin(steps, paceMs, NowUs());
  w.workBeganMs = SDL_GetTicks64();
  w.workCpuBeganUs = ThreadCpuUs();
  w.workShown = false;
}

void PacedStep() {
  using namespace platform::sdl;
  if (!w.window) return;
  ++w.pacedSteps;
  w.work.Step();
  if (!w.work.Paced()) return;
  for (;;) {
    const std::int64_t ahead = w.work.AheadUs(NowUs());
    // The event wait counts whole milliseconds: a step less than one ahead goes on, and the
    // steps after it wait for both, except after the last, which waits the work's time out.
    if (ahead < (w.work.AllStepsDone() ? 1 : 1000)) return;
    SDL_Event e;
    const auto waitMs = static_cast<int>(std::min<std::int64_t>((ahead + 999) / 1000, kFrameMs));
    if (SDL_WaitEventTimeout(&e, waitMs)) {
      Handle(e);
      PumpEvents();
    }
    PresentIfDue(SDL_GetTicks64());
  }
}

void EndPacedWork() {
  using namespace platform::sdl;
  if (!w.window) return;
  w.work.End();
  // The picture just completed, when a frame is due.
  PresentIfDue(SDL_GetTicks64());
}

void Wait(std::uint16_t milliseconds) {
  // What was drawn before the wait is seen during it.
  if (platform::sdl::w.window) platform::sdl::PresentIfChanged();
  SDL_Delay(milliseconds);
}

}  // namespace platform::backend
