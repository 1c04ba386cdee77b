// CUPS is loaded when a printer is first asked for, not at start-up; where its library cannot be
// loaded the printers are left out, with one line that says why, and the program goes on.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "child_process.h"
#include "drv/print.h"

extern const DrvPrint sdl_print;

namespace {

bool CupsMapped() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find("libcups.so") != std::string::npos) return true;
  return false;
}

TEST(PrintCupsTest, LoadedAtTheFirstQuestionForPrinters) {
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);  // no server: the answer comes at once
  EXPECT_FALSE(CupsMapped());
  EXPECT_TRUE(sdl_print.queues().empty());
  EXPECT_TRUE(CupsMapped());
}

// Started by the test below with a library path that holds a file that is no library.
TEST(PrintCupsChild, DISABLED_AskForPrinters) {
  DrvPaper paper;
  bool bNone = sdl_print.queues().empty() && !sdl_print.paper("office", &paper);
  exit(bNone ? 0 : 1);
}

TEST(PrintCupsTest, UnusableLibraryLeavesThePrintersOutAndSaysSoOnce) {
  char folder[] = "/tmp/tintamo-nocups-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::string fake = std::string(folder) + "/libcups.so.2";
  std::ofstream(fake) << "not a library";
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  ChildProcess child = ChildProcess::Fork();
  if (child.IsChild()) {
    setenv("LD_LIBRARY_PATH", folder, 1);
    dup2(out[1], 2);
    execl("/proc/self/exe", "cups-child", "--gtest_also_run_disabled_tests",
          "--gtest_filter=PrintCupsChild.DISABLED_AskForPrinters", (char*)NULL);
    _exit(127);
  }
  close(out[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(out[0]);
  int status = child.Wait();
  unlink(fake.c_str());
  rmdir(folder);

  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << said;
  const std::string line = "tintamo: no printer can be used, CUPS's library cannot be loaded (";
  size_t at = said.find(line);
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_NE(said.find(fake, at), std::string::npos) << "the loader's reason is missing: " << said;
  EXPECT_EQ(said.find(line, at + 1), std::string::npos) << "said more than once: " << said;
}

}  // namespace
