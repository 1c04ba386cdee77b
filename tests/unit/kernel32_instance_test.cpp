// What copies of the program share: the named mutex, the shared data section and the window
// calls on the first copy's window. Every test has a runtime folder of its own.
#include <windows.h>

#include "../../w32/kernel32/instance.h"
#include "../../w32/kernel32/shared_section.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "child_process.h"
#include "work_folder.h"

W32_SHARED_SECTION volatile DWORD g_sharedWord = 0;

namespace {
const char* kMutexName = "KROMAWIN7S-3f6a2c1e-7b4d-4e88-a913-5c0d27e6b4f9";

class Kernel32Instance : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_ = folder_.File("run");
    mkdir(runtime_.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  }
  WorkFolder folder_;
  std::string runtime_;
};

// A child process that runs fn and exits with its result; a byte on `ready` says it got there.
ChildProcess Fork(int (*fn)(int ready), int* readyFd) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return ChildProcess();
  ChildProcess child = ChildProcess::Fork();
  if (child.IsChild()) {
    close(pipeFds[0]);
    _exit(fn(pipeFds[1]));
  }
  close(pipeFds[1]);
  *readyFd = pipeFds[0];
  return child;
}

bool WaitReady(int fd) {
  char byte;
  bool ok = read(fd, &byte, 1) == 1;
  close(fd);
  return ok;
}

int ExitCode(ChildProcess&& child) {
  int status = child.Wait();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 1 when the mutex already existed and was not taken over, 0 when new; 9 on anything else.
int CreateAndReport(int /*ready*/) {
  HANDLE h = CreateMutexA(NULL, TRUE, kMutexName);
  DWORD error = GetLastError();
  if (!h) return 9;
  if (error == ERROR_ALREADY_EXISTS) return ReleaseMutex(h) ? 9 : 1;
  return error == 0 && ReleaseMutex(h) ? 0 : 9;
}

int CreateAndHold(int ready) {
  if (!CreateMutexA(NULL, FALSE, kMutexName)) return 9;
  write(ready, "r", 1);
  pause();
  return 0;
}
}  // namespace

TEST_F(Kernel32Instance, NamedMutexExistsWhileAnyHolderLives) {
  HANDLE mine = CreateMutexA(NULL, TRUE, kMutexName);
  ASSERT_NE(nullptr, mine);
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());
  EXPECT_TRUE(ReleaseMutex(mine));
  EXPECT_FALSE(ReleaseMutex(mine));
  EXPECT_EQ((DWORD)ERROR_NOT_OWNER, GetLastError());

  int ready;
  EXPECT_EQ(1, ExitCode(Fork(CreateAndReport, &ready)));  // another process sees it
  close(ready);
  EXPECT_TRUE(CloseHandle(mine));
  EXPECT_EQ(0, ExitCode(Fork(CreateAndReport, &ready)));  // gone with the last handle
  close(ready);

  // A holder that crashes releases it.
  ChildProcess holder = Fork(CreateAndHold, &ready);
  ASSERT_TRUE(WaitReady(ready));
  HANDLE second = CreateMutexA(NULL, TRUE, kMutexName);
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
  CloseHandle(second);
  holder.Kill();
  HANDLE again = CreateMutexA(NULL, TRUE, kMutexName);
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());
  CloseHandle(again);
}

// A copy in the same working folder finds the mutex whatever its runtime folder; one in another
// folder with another runtime folder does not. The mark goes with the last holder.
enum Runtime { kSameRuntime, kOtherRuntime, kNoRuntimeVariable };
struct Placement {
  const char* what;
  bool sameFolder;
  Runtime runtime;
  int expected;  // CreateAndReport's result
};
const Placement kPlacements[] = {
    {"same folder, same runtime folder", true, kSameRuntime, 1},
    {"same folder, another runtime folder", true, kOtherRuntime, 1},
    {"same folder, no XDG_RUNTIME_DIR", true, kNoRuntimeVariable, 1},
    {"another folder, same runtime folder", false, kSameRuntime, 1},
    {"another folder, another runtime folder", false, kOtherRuntime, 0},
};

std::string g_childFolder, g_childRuntime;  // the runtime folder, empty: no XDG_RUNTIME_DIR

int ReportFromElsewhere(int ready) {
  if (chdir(g_childFolder.c_str()) != 0) return 9;
  if (g_childRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
  else setenv("XDG_RUNTIME_DIR", g_childRuntime.c_str(), 1);
  return CreateAndReport(ready);
}

TEST_F(Kernel32Instance, SameWorkingFolderFindsTheMutexFromAnyRuntimeFolder) {
  const std::string other = folder_.File("other"), otherRuntime = folder_.File("other-run");
  ASSERT_EQ(0, mkdir(other.c_str(), 0755));
  ASSERT_EQ(0, mkdir(otherRuntime.c_str(), 0700));
  HANDLE mine = CreateMutexA(NULL, FALSE, kMutexName);
  ASSERT_NE(nullptr, mine);
  for (const Placement& p : kPlacements) {
    g_childFolder = p.sameFolder ? folder_.Path() : other;
    g_childRuntime = p.runtime == kSameRuntime ? runtime_ : p.runtime == kOtherRuntime ? otherRuntime : "";
    int ready;
    EXPECT_EQ(p.expected, ExitCode(Fork(ReportFromElsewhere, &ready))) << p.what;
    close(ready);
  }
  // Another name in the same folder is another mutex.
  HANDLE unrelated = CreateMutexA(NULL, FALSE, "another-name");
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());
  CloseHandle(unrelated);
  EXPECT_TRUE(CloseHandle(mine));
  g_childFolder = folder_.Path(), g_childRuntime = otherRuntime;
  int ready;
  EXPECT_EQ(0, ExitCode(Fork(ReportFromElsewhere, &ready))) << "the folder stayed marked after the last holder";
  close(ready);
}

TEST_F(Kernel32Instance, MutexNamesStayInsideTheRuntimeFolder) {
  HANDLE h = CreateMutexA(NULL, FALSE, "../../outside/x");
  ASSERT_NE(nullptr, h);
  struct stat st;
  EXPECT_EQ(0, stat((runtime_ + "/tintamo/mutex-%2E%2E%2F%2E%2E%2Foutside%2Fx.lock").c_str(), &st));
  EXPECT_NE(0, stat(folder_.File("outside").c_str(), &st));
  HANDLE same = CreateMutexA(NULL, FALSE, "../../outside/x");
  EXPECT_EQ((DWORD)ERROR_ALREADY_EXISTS, GetLastError());
  HANDLE other = CreateMutexA(NULL, FALSE, "..%2F..%2Foutside%2Fx");
  EXPECT_EQ((DWORD)ERROR_SUCCESS, GetLastError());  // escaping keeps distinct names distinct
  CloseHandle(h);
  CloseHandle(same);
  CloseHandle(other);
}

// Children run this test binary again, so the section is found by the executable, not inherited.
TEST(Kernel32SharedSectionChild, DISABLED_Run) {
  const char* role = getenv("KERNEL32_CHILD");
  int report = atoi(getenv("KERNEL32_CHILD_FD"));
  if (!w32_map_shared_section()) _exit(3);
  char line[32];
  snprintf(line, sizeof line, "%u\n", (unsigned)g_sharedWord);
  write(report, line, strlen(line));
  if (strcmp(role, "hold") == 0) {
    g_sharedWord = 77;
    write(report, "set\n", 4);
    pause();
  }
  _exit(0);
}

namespace {
// Starts a copy in the given role; returns it and the read end of its report.
ChildProcess Spawn(const char* role, int* reportFd) {
  int fds[2];
  if (pipe(fds) != 0) return ChildProcess();
  ChildProcess child = ChildProcess::Fork();
  if (child.IsChild()) {
    close(fds[0]);
    setenv("KERNEL32_CHILD", role, 1);
    setenv("KERNEL32_CHILD_FD", std::to_string(fds[1]).c_str(), 1);
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    self[n > 0 ? n : 0] = 0;
    execl(self, self, "--gtest_filter=Kernel32SharedSectionChild.DISABLED_Run", "--gtest_also_run_disabled_tests",
          (char*)nullptr);
    _exit(4);
  }
  close(fds[1]);
  *reportFd = fds[0];
  return child;
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}
}  // namespace

TEST_F(Kernel32Instance, SharedWordIsSeenByLaterCopiesAndStartsAtZeroAgain) {
  int first;
  ChildProcess holder = Spawn("hold", &first);
  EXPECT_EQ("0", ReadLine(first));  // a fresh section
  EXPECT_EQ("set", ReadLine(first));

  int second;
  ChildProcess reader = Spawn("read", &second);
  EXPECT_EQ("77", ReadLine(second));
  EXPECT_EQ(0, ExitCode(std::move(reader)));
  close(second);
  EXPECT_EQ(0u, g_sharedWord);  // this process never mapped it

  holder.Kill();  // the only copy that ran ends without clearing the word
  close(first);
  int third;
  ChildProcess fresh = Spawn("read", &third);
  EXPECT_EQ("0", ReadLine(third));
  EXPECT_EQ(0, ExitCode(std::move(fresh)));
  close(third);
}

namespace {
int FirstCopy(int op, DWORD hwnd, int arg) { return op == W32_REMOTE_IS_ICONIC ? (hwnd == 0x10002) : op * 100 + arg; }
int SecondCopy(int /*op*/, DWORD /*hwnd*/, int /*arg*/) { return 5000; }

int Serve(int ready, int (*handler)(int, DWORD, int)) {
  w32_serve_remote_windows(handler);
  write(ready, "r", 1);
  pause();
  return 0;
}
int ServeFirst(int ready) { return Serve(ready, FirstCopy); }
// The copy that serves asks about a window it no longer has: 0 when the answer is "none".
int AskItself(int /*ready*/) {
  w32_serve_remote_windows(FirstCopy);
  return w32_remote_window(W32_REMOTE_ENABLE, 0x10002, TRUE) == -1 ? 0 : 1;
}
int ServeSecond(int ready) { return Serve(ready, SecondCopy); }
}  // namespace

TEST_F(Kernel32Instance, WindowCallsReachTheCopyThatServes) {
  EXPECT_EQ(-1, w32_remote_window(W32_REMOTE_SHOW, 0x10002, 9));  // nobody serves

  int ready;
  ChildProcess server = Fork(ServeFirst, &ready);
  ASSERT_TRUE(WaitReady(ready));
  struct Case {
    int op;
    DWORD hwnd;
    int arg;
    int answer;
  } cases[] = {
      {W32_REMOTE_IS_ICONIC, 0x10002, 0, 1},
      {W32_REMOTE_IS_ICONIC, 0x10004, 0, 0},
      {W32_REMOTE_SHOW, 0x10002, 9, 209},
      {W32_REMOTE_SET_FOREGROUND, 0x10002, 0, 300},
      {W32_REMOTE_ENABLE, 0x10002, TRUE, 401},
  };
  for (const Case& c : cases) EXPECT_EQ(c.answer, w32_remote_window(c.op, c.hwnd, c.arg)) << c.op;

  // A later copy does not take the serving over while the first lives.
  ChildProcess later = Fork(ServeSecond, &ready);
  ASSERT_TRUE(WaitReady(ready));
  EXPECT_EQ(401, w32_remote_window(W32_REMOTE_ENABLE, 0x10002, TRUE));
  later.Kill();

  // After the first copy crashed its socket is left behind, answers nothing, and is replaced.
  server.Kill();
  EXPECT_EQ(-1, w32_remote_window(W32_REMOTE_IS_ICONIC, 0x10002, 0));
  ChildProcess next = Fork(ServeSecond, &ready);
  ASSERT_TRUE(WaitReady(ready));
  EXPECT_EQ(5000, w32_remote_window(W32_REMOTE_IS_ICONIC, 0x10002, 0));
  next.Kill();

  // A handle the serving copy does not have (a window it destroyed) is no other copy's either;
  // asking itself would wait on its own UI thread.
  EXPECT_EQ(0, ExitCode(Fork(AskItself, &ready)));
  close(ready);
}
