// The window backend. The program only ever polls; everything the window does happens inside
// those polls: input is pumped into the mouse driver and the key queue at most about once a
// millisecond, the frame is presented at most about 60 times a second when it has changed, and
// a program that only waits is put to sleep until the next event.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "platform/backend.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/present.h"
#include "platform/sdl/keys.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/tone.h"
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
constexpr Uint64 kStaleButtonsMs = 250;  // a button change nobody read for this long is history

// A button change waiting to be seen. The program reads the state, not the events, so a press
// and its release arriving in one pump must both be read before the next change is shown.
struct ButtonState {
  int x, y;
  std::int16_t buttons;
};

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
  std::vector<std::uint32_t> frame;
  bool fullScreen = false;

  int pointerX = kScreenWidth / 2, pointerY = kScreenHeight / 2;  // where the user put it
  std::int16_t buttons = 0;
  std::deque<ButtonState> buttonQueue;
  bool frontShown = false;
  std::uint32_t frontShownAtRead = 0;
  Uint64 frontShownAt = 0;

  Uint64 lastPump = 0, lastPresentCheck = 0, lastActivity = 0, lastPollEnd = 0;
  Uint64 presentGap = kFrameMs;
  std::uint64_t changesSeen = 0, changesAtClock = 0;
  unsigned drawingPolls = 0;
  Look presented{};
  bool mustPresent = true;
};

Window w;

Look CurrentLook() {
  Look look{};
  look.screenChanges = ScreenChangeCount();
  const int functions[6] = {1, 2, 4, 7, 8, 9};
  for (int i = 0; i < 6; ++i) look.pointerCalls[i] = MouseFunctionCalls(functions[i]);
  for (int c = 0; c < 16; ++c) {
    Rgb rgb = PresentedColour(static_cast<std::uint8_t>(c));
    look.colours[c] = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  }
  look.pointerX = w.pointerX;
  look.pointerY = w.pointerY;
  return look;
}

void Present() {
  RenderFrame(w.frame.data(), true);
  SDL_UpdateTexture(w.texture, nullptr, w.frame.data(), kScreenWidth * 4);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(w.renderer, &outW, &outH);
  Rect p = PresentationRect(outW, outH);
  SDL_Rect dest{p.x, p.y, p.w, p.h};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &dest);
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

void ToScreen(int windowX, int windowY, int& x, int& y) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(w.window, &ww, &wh);
  WindowToScreen(PresentationRect(ww, wh), windowX, windowY, x, y);
}

void PointerMoved(int x, int y) {
  w.pointerX = x;
  w.pointerY = y;
  if (w.buttonQueue.empty()) {
    MouseMovedTo(x, y);
    return;
  }
  // The newest queued state goes with the pointer; it is shown once those before it were read.
  ButtonState& newest = w.buttonQueue.back();
  newest.x = x;
  newest.y = y;
  if (w.buttonQueue.size() == 1 && w.frontShown) MouseMovedTo(x, y);
}

void ButtonsChanged(std::int16_t buttons) {
  w.buttons = buttons;
  w.buttonQueue.push_back({w.pointerX, w.pointerY, buttons});
}

// Shows queued button states one after another, each until the program has surely read it:
// the driver counts a read before it polls, so two more reads means one has returned with it.
void ShowQueuedButtons() {
  while (!w.buttonQueue.empty()) {
    if (!w.frontShown) {
      const ButtonState& s = w.buttonQueue.front();
      MouseMovedTo(s.x, s.y);
      MouseButtonsChanged(s.buttons);
      w.frontShown = true;
      w.frontShownAtRead = MouseFunctionCalls(3);
      w.frontShownAt = w.lastPump;
      return;
    }
    if (MouseFunctionCalls(3) - w.frontShownAtRead < 2) return;
    if (w.buttonQueue.size() == 1) {
      // The last state simply stays in the driver.
      w.buttonQueue.clear();
      w.frontShown = false;
      return;
    }
    w.buttonQueue.pop_front();
    w.frontShown = false;
  }
}

// While the program does not read the mouse at all (a run that only watches the keyboard), the
// clicks of that time are not kept for later: the driver shows the buttons as they are now.
void DropStaleButtons(Uint64 now) {
  if (w.buttonQueue.size() < 2 || !w.frontShown || MouseFunctionCalls(3) != w.frontShownAtRead ||
      now - w.frontShownAt < kStaleButtonsMs)
    return;
  ButtonState latest = w.buttonQueue.back();
  w.buttonQueue.assign(1, latest);
  w.frontShown = false;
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

void ToggleFullScreen() {
  w.fullScreen = !w.fullScreen;
  SDL_SetWindowFullscreen(w.window, w.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w.mustPresent = true;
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
          if (w.buttons != 0) ButtonsChanged(0);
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
      PointerMoved(x, y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      std::int16_t bit = ButtonBit(e.button.button);
      if (bit == 0) break;
      int x, y;
      ToScreen(e.button.x, e.button.y, x, y);
      PointerMoved(x, y);
      ButtonsChanged(static_cast<std::int16_t>(e.type == SDL_MOUSEBUTTONDOWN ? (w.buttons | bit) : (w.buttons & ~bit)));
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) {
        if (!e.key.repeat) ToggleFullScreen();
        break;
      }
      std::uint8_t codes[2];
      std::size_t n = DosKeyCodes(key, e.key.keysym.mod, codes);
      for (std::size_t i = 0; i < n; ++i) QueueKey(codes[i]);
      break;
    }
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

bool FullScreenRequested() { return w.fullScreen; }

}  // namespace platform::sdl

namespace platform::backend {

using platform::sdl::w;

bool OpenScreen() {
  using namespace platform::sdl;
  if (w.window) return true;
  // The program asks its own quit question when the window is closed; SDL must not end it.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Ctrl+C and kill end the program as they end any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;

  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = InitialScale(usable.w * 9 / 10, usable.h * 9 / 10);
  w.window = SDL_CreateWindow("Vexa 3D", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                              kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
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
  SDL_SetWindowMinimumSize(w.window, kScreenWidth / 4, kScreenHeight / 4);
  // The program draws its own pointer from the driver's masks.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  w.frame.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  w.lastActivity = SDL_GetTicks64();
  w.changesSeen = w.changesAtClock = ScreenChangeCount();
  w.mustPresent = true;
  PresentIfChanged();
  return true;
}

void CloseScreen() { platform::sdl::CloseWindow(); }

void Poll() {
  using namespace platform::sdl;
  if (!w.window) return;
  std::uint64_t changes = ScreenChangeCount();
  if (changes != w.changesSeen) {
    w.changesSeen = changes;
    // While the program draws between polls, even reading the clock at each would show.
    if (++w.drawingPolls < kDrawingPollsPerClock) {
      if (!w.buttonQueue.empty()) ShowQueuedButtons();
      return;
    }
  }
  w.drawingPolls = 0;
  Uint64 now = SDL_GetTicks64();
  // A program that draws, or computes between its polls, is not waiting for input, whatever
  // it does or does not show.
  if (changes != w.changesAtClock || now - w.lastPollEnd >= kBusyGapMs) w.lastActivity = now;
  w.changesAtClock = changes;
  if (now != w.lastPump) {
    w.lastPump = now;
    PumpEvents();
  }
  DropStaleButtons(now);
  ShowQueuedButtons();
  if (now - w.lastPresentCheck >= w.presentGap || w.mustPresent) {
    w.lastPresentCheck = now;
    PresentIfChanged();
  }
  Uint64 idle = now - w.lastActivity;
  // A change still to be shown keeps the program awake; the last one, shown, stays in the driver.
  bool buttonsShown = w.buttonQueue.empty() || (w.buttonQueue.size() == 1 && w.frontShown);
  if (idle >= kIdleAfterMs && buttonsShown) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(idle >= kLongIdleMs ? kLongIdleSleepMs : kIdleSleepMs))) {
      Handle(e);
      PumpEvents();
      ShowQueuedButtons();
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

void Wait(std::uint16_t milliseconds) {
  // What was drawn before the wait is seen during it.
  if (platform::sdl::w.window) platform::sdl::PresentIfChanged();
  SDL_Delay(milliseconds);
}

}  // namespace platform::backend
