// The tests' forked processes: whatever a child starts in its group ends when the object goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "child_process.h"

namespace {

// Running, not a zombie left for whoever reaps orphans here (init or a subreaper).
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() && text[end + 2] != 'Z';
}

TEST(ChildProcessTest, TheGroupEndsWithTheObjectAndAnEndedChildKeepsItsStatus) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t grandchild = -1;
  {
    ChildProcess child = ChildProcess::Fork();
    if (child.IsChild()) {
      pid_t inner = fork();  // started by the child, in the child's group, never waited for
      if (inner == 0) {
        pause();
        _exit(0);
      }
      write(fds[1], &inner, sizeof inner);
      pause();
      _exit(0);
    }
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(read(fds[0], &grandchild, sizeof grandchild), (ssize_t)sizeof grandchild);
    EXPECT_FALSE(child.Ended(nullptr));
    EXPECT_TRUE(Alive(grandchild));
  }
  for (int i = 0; i < 200 && Alive(grandchild); i++) usleep(10000);
  EXPECT_FALSE(Alive(grandchild)) << "the child's own child outlived the test";

  ChildProcess quick = ChildProcess::Fork();
  if (quick.IsChild()) _exit(7);
  int status = quick.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
  int again = -1;
  EXPECT_TRUE(quick.Ended(&again));
  EXPECT_EQ(again, status);
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
