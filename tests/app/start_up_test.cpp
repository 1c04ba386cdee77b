// Start-up as a whole: the log of a run, and a second copy started while the first runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "child_process.h"
#include "drv/drv.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "screen_check.h"
#include "shell/Diagnostics.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"

namespace {

std::vector<std::string> LogMessages() {
  Bytes bytes = ReadBytes("log.txt");
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> messages;
  std::string line;
  while (std::getline(in, line)) {
    size_t colon = line.find(":  ");
    if (colon != std::string::npos) messages.push_back(line.substr(colon + 3));
  }
  return messages;
}

// Each of want appears in got, in this order.
void ExpectInOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  size_t i = 0;
  for (const std::string& message : got)
    if (i < want.size() && message.rfind(want[i], 0) == 0) i++;
  EXPECT_EQ(i, want.size()) << "missing from the log, in order: " << (i < want.size() ? want[i] : "");
}

TEST(StartUpTest, SwitchedOnLogShowsTheStartUpSteps) {
  WorkFolder folder;
  WriteSyntheticPages();
  setenv("TINTAMO_LOG", "1", 1);
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; });
  app.Run();

  std::vector<std::string> messages = LogMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], "KROMAWIN7S-3f6a2c1e-7b4d-4e88-a913-5c0d27e6b4f9");
  ExpectInOrder(messages, {"AlreadyRunning 0  hMutexOneInstance ", "1 NOT NULL hMutexOneInstance ",
                           "ReleaseMutex succeeded", "2 NOT NULL hMutexOneInstance ", "Step 2", "Step 3", "Step 4"});
}

TEST(StartUpTest, LogIsOffWithoutTheSwitch) {
  WorkFolder folder;
  WriteSyntheticPages();
  unsetenv("TINTAMO_LOG");
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; });
  app.Run();
  EXPECT_FALSE(FileExists("log.txt"));
}

// The second copy: the same test program started again, running only this test.
TEST(StartUpSecondCopy, DISABLED_Run) {
  drv_select(drv_null);
  exit(RunWinMain());
}

// runtimeDir: the second copy's XDG_RUNTIME_DIR, or null for the first copy's.
ChildProcess StartSecondCopy(const char* runtimeDir = nullptr) {
  ChildProcess child = ChildProcess::Fork();
  if (child.IsChild()) {
    if (runtimeDir) setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
    execl("/proc/self/exe", "second-copy", "--gtest_also_run_disabled_tests",
          "--gtest_filter=StartUpSecondCopy.DISABLED_Run", (char*)NULL);
    _exit(127);
  }
  return child;
}

// A second copy started while the first shows its screen brings the first copy's window to the
// front and enables it, creates no window of its own and ends with 0.
TEST(StartUpTest, SecondCopyRaisesTheFirstAndEnds) {
  WorkFolder folder;
  WriteSyntheticPages();
  setenv("TINTAMO_LOG", "1", 1);
  ChildProcess child;
  int status = -1, nRaises = 0;
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([&] {
        EnableWindow(hWndMain, FALSE);
        nRaises = null_raise_count();
        child = StartSecondCopy();
      })
      .WaitUntil(
          [&] {
            usleep(5000);  // the second copy runs in real time
            return child.Ended(&status);
          },
          2000)
      .Then([&] {
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
        EXPECT_GT(null_raise_count(), nRaises) << "the first copy's window was not brought to the front";
      });
  app.Run();

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<std::string> messages = LogMessages();
  ExpectInOrder(messages, {"AlreadyRunning 1  hMutexOneInstance ", "hOther "});
  int nSteps = 0;
  for (const std::string& message : messages) nSteps += message == "Step 2";
  EXPECT_EQ(nSteps, 1) << "the second copy went on past the guard";
}

// A second copy in the same working folder from another session (another runtime folder) cannot
// reach the first copy's window: it ends with 0 at the guard, and the first copy's pages stay its own.
TEST(StartUpTest, SecondCopyFromAnotherSessionInTheSameFolderEndsAtTheGuard) {
  WorkFolder folder;
  WriteSyntheticPages();
  const std::string otherSession = folder.File("other-session");
  ASSERT_EQ(mkdir(otherSession.c_str(), 0700), 0);
  setenv("TINTAMO_LOG", "1", 1);
  ChildProcess child;
  int status = -1;
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; })
      .Then([&] { child = StartSecondCopy(otherSession.c_str()); })
      .WaitUntil(
          [&] {
            usleep(5000);
            return child.Ended(&status);
          },
          2000);
  app.Run();
  if (!child.Ended(&status)) {  // it went on as a copy of its own
    child.Kill();
    status = child.Wait();
  }

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::vector<std::string> messages = LogMessages();
  ExpectInOrder(messages, {"AlreadyRunning 0  hMutexOneInstance ", "Step 2", "AlreadyRunning 1  hMutexOneInstance "});
  int nSteps = 0;
  for (const std::string& message : messages) nSteps += message == "Step 2";
  EXPECT_EQ(nSteps, 1) << "the second copy went on past the guard";
}

}  // namespace
