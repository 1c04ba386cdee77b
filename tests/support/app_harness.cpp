/*
 * Feeds a test's steps to the running program through the null driver's idle hook. Then and
 * WaitUntil only queue steps; Run installs the hook and enters WinMain, and from there the hook
 * reaches OnIdle, which works through steps_ from next_ onward. The constructor selects the
 * driver, sets its clock and redirects the runtime and configuration folders, so the object must
 * exist before the program starts.
 */
#include "app_harness.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <windows.h>

#include "../../w32/kernel32/shared_section.h"
#include "build_folders.h"
#include "drv/drv.h"
#include "drv/null/clock.h"
#include "drv/null/null_driver.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "ui/ControlPanel.h"

AppScript::AppScript() {
  char name[] = "/tmp/tintamo-run-XXXXXX";
  if (!mkdtemp(name)) abort();
  runtimeDir_ = name;
  setenv("XDG_RUNTIME_DIR", name, 1);
  // The documents folder, where prints to the PDF file go, is the working folder of the run.
  std::string config = runtimeDir_ + "/config";
  mkdir(config.c_str(), 0700);
  std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << std::filesystem::current_path().string() << "\"\n";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  drv_select(drv_null);
  null_clock_set(1000);
}

AppScript::~AppScript() {
  null_set_idle_hook(NULL, NULL);
  null_set_present_hook(nullptr);
  null_set_box_hook(nullptr);
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(runtimeDir_, error);
}

AppScript& AppScript::Then(std::function<void()> step, const char* file, int line) {
  steps_.push_back({step, nullptr, 0, 0, file, line});
  return *this;
}

AppScript& AppScript::WaitUntil(std::function<bool()> condition, int maxTicks, const char* file, int line) {
  steps_.push_back({nullptr, condition, maxTicks, 0, file, line});
  return *this;
}

bool AppScript::Idle(void* context) { return ((AppScript*)context)->OnIdle(); }

bool AppScript::OnIdle() {
  while (next_ < steps_.size()) {
    Step& step = steps_[next_];
    if (step.action) {
      // Advanced before the call, so an idle call made from inside the action goes on to the
      // following step instead of repeating this one.
      next_++;
      step.action();
      return true;
    }
    if (step.condition()) {
      next_++;
      continue;
    }
    // With maxTicks at 200, the first 200 false checks wait and the 201st fails. Moving next_ to
    // the end skips the remaining steps, starts the closing below and keeps Run from reporting a
    // second failure.
    if (++step.ticks > step.maxTicks) {
      ADD_FAILURE_AT(step.file, step.line) << "step " << next_ << ": the condition did not come true";
      next_ = steps_.size();
      break;
    }
    return false;  // let the clock run to the next timer tick
  }

  idlesAfterScript_++;
  if (idlesAfterScript_ == 1) {
    null_window_close();
    return true;
  }
  // Idle call 1 closes the window, calls 2 to 200 press Enter, and call 201 aborts, as a WinMain
  // that never returned would hang the test.
  if (idlesAfterScript_ > 200) {
    fprintf(stderr, "the program did not end after its script\n");
    abort();
  }
  null_key_press(VK_RETURN, '\r');
  return true;
}

void AppScript::Run() {
  null_set_idle_hook(&AppScript::Idle, this);
  RunWinMain();
  null_set_idle_hook(NULL, NULL);
  if (next_ < steps_.size()) {
    const Step& left = steps_[next_];
    ADD_FAILURE_AT(left.file, left.line) << "the program ended before step " << next_ << " of " << steps_.size()
                                         << (left.action ? " (an action)" : " (a wait)") << " ran";
  }
}

int RunWinMain() {
  w32_map_shared_section();  // as the program's entry point does
  return WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
}

void CopyPlayPages() {
  for (const char* name : kPageNames)
    std::filesystem::copy_file(PlayDir() + "/" + name, name,
                               std::filesystem::copy_options::overwrite_existing);
}

// The lambda holds its own copy of ready, because the wait calls it after this function has
// returned.
AppScript& StartColoringScreen(AppScript& app, std::function<bool()> ready) {
  return app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([] { null_key_press(VK_RETURN, '\r'); })
      .WaitUntil([ready] {
        return nScreenState == SCREEN_COLORING && IsWindowEnabled(hWndMain) && ColorButtons[NUM_COLOR_BUTTONS - 1].hwnd &&
               (!ready || ready());
      });
}
