// Runs the whole program on the headless backend: WinMain on the test thread, driven by a script
// of steps that run whenever the program waits for input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "work_folder.h"

// The run gets a runtime folder of its own, so that runs of other tests at the same time do not
// count as another copy of the program.
class AppScript {
 public:
  AppScript();
  ~AppScript();

  // A step runs once, the next time the program would wait for a message. Each step remembers
  // where it was written, to name the step a run left.
  AppScript& Then(std::function<void()> step, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  // A step that lets time pass (window timer ticks) until condition holds; fails the test after
  // maxTicks waits.
  AppScript& WaitUntil(std::function<bool()> condition, int maxTicks = 200, const char* file = __builtin_FILE(),
                       int line = __builtin_LINE());

  // Runs WinMain. When the script is done the window is closed as by the window manager, and
  // Enter answers the ending screen. Fails the test if the program ended before the script did.
  void Run();
  // The program ended after the last step without the window being closed for it.
  bool EndedByItself() const { return next_ == steps_.size() && idlesAfterScript_ == 0; }

 private:
  struct Step {
    std::function<void()> action;
    std::function<bool()> condition;
    int maxTicks;
    int ticks;
    const char* file;
    int line;
  };
  static bool Idle(void* context);
  bool OnIdle();

  std::string runtimeDir_;  // the copies' meeting place, private to this run
  std::vector<Step> steps_;
  size_t next_ = 0;
  int idlesAfterScript_ = 0;
};

// Enter on the intro screen, then wait until the coloring screen takes input with its whole panel
// and `ready` (if given) holds.
AppScript& StartColoringScreen(AppScript& app, std::function<bool()> ready = nullptr);

// WinMain as the program's entry point calls it, with the data shared between copies mapped.
int RunWinMain();

// Copies the generated pages of the build ($TINTAMO_PLAY) into the current folder.
void CopyPlayPages();
