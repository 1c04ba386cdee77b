// The program killed at random moments while it turns pages and stores the print method: every
// page file is afterwards a whole page as it was written once, never an older one than before the
// kill, and "printer.dta" still holds its four bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>

#include <windows.h>

#include "app_harness.h"
#include "child_process.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/PrintOptions.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "ui/DialogTemplates.h"

namespace {

const int kKills = 200;
const int kMaxDelayUs = 4000;

// Written by the killed copy, read by the test after the kill.
struct Progress {
  std::atomic<int> nGeneration;  // the last generation stamped into the image
  std::atomic<int> nSteps;       // page turns and stored print methods finished
  std::atomic<int> bTurning;     // a page turn, with its write, is under way
};
Progress* g_progress;
bool g_bInOptions = false;

// Every pixel of a page of generation g holds this colour; the generation is in bfReserved2.
uint8_t Stamp(int nGeneration) { return (uint8_t)(1 + nGeneration % 224); }

// The killed copy's loop: a page turn with a freshly stamped image, and every fourth step the
// Printing Options dialog, answered with the next method and OK.
bool KilledCopyIdle(void*) {
  if (g_bInOptions) {
    HWND hDlg = GetActiveWindow();
    PostMessageA(hDlg, WM_COMMAND, IDC_OPTION_DEFAULT + g_progress->nGeneration % 3, 0);
    PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    return true;
  }
  int nGeneration = ++g_progress->nGeneration;
  if (nGeneration % 4 == 0) {
    g_bInOptions = true;
    RunDialog(hWndMain, DIALOG_PRINT_OPTIONS, PrintOptionsDlgProc, 0);
    g_bInOptions = false;
  } else {
    memset(lpDib, Stamp(nGeneration), PAGE_PIXELS);
    bmfhDib.bfReserved2 = (WORD)nGeneration;
    g_progress->bTurning = 1;
    NextPage(hWndMain);
    g_progress->bTurning = 0;
  }
  g_progress->nSteps++;
  return true;
}

// The generation a page file holds, or -1 with the reason when it is not a whole stamped page.
int PageGeneration(const std::string& name, std::string* why) {
  Bytes page = ReadBytes(name);
  if (page.size() != kPage8FileSize) {
    *why = name + " holds " + std::to_string(page.size()) + " bytes";
    return -1;
  }
  int nGeneration = Get16(page, kReserved2);
  if (page[0] != 'T' || page[1] != '7' || Get16(page, kBitCount) != 8 || Get32(page, kOffBits) != 1078) {
    *why = name + " has broken headers";
    return -1;
  }
  for (size_t i = 1078; i < page.size(); i++) {
    if (page[i] != Stamp(nGeneration)) {
      *why = name + " generation " + std::to_string(nGeneration) + " has a foreign pixel at byte " +
             std::to_string(i);
      return -1;
    }
  }
  return nGeneration;
}

TEST(FaultCrashSafeTest, KillDuringPageWritesLeavesOldOrNewPagesWhole) {
  WorkFolder folder;
  for (const char* name : kPageNames) {
    Bytes page = BuildPage8([](int, int) { return Stamp(0); });
    Put16(page, kReserved2, 0);
    WriteBytes(name, page);
  }
  WriteBytes("printer.dta", Bytes{1, 0, 0, 0});

  g_progress = (Progress*)mmap(NULL, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(g_progress, MAP_FAILED);
  new (g_progress) Progress{};

  std::random_device seeder;
  const unsigned nSeed = seeder();
  std::mt19937 random(nSeed);
  int nKillsDuringTurns = 0;
  int nGenerations[PAGE_COUNT] = {};

  AppScript app;
  StartColoringScreen(app)
      .Then([&] {
        for (int nKill = 0; nKill < kKills; nKill++) {
          // Each copy starts on another page, so that all six are written.
          nCurrentPage = nKill % PAGE_COUNT;
          ASSERT_EQ(LoadPage(PageFiles[nCurrentPage]), 1);
          g_progress->nSteps = 0;
          ChildProcess copy = ChildProcess::Fork();
          if (copy.IsChild()) {
            null_set_idle_hook(KilledCopyIdle, NULL);
            return;  // the copy goes on in its message loop until it is killed
          }
          ASSERT_TRUE(copy.Started());
          for (int nWait = 0; g_progress->nSteps == 0 && nWait < 20000; nWait++) usleep(100);
          usleep(std::uniform_int_distribution<int>(0, kMaxDelayUs)(random));
          copy.Kill();
          int status = copy.Wait();
          ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the copy ended by itself";
          if (g_progress->bTurning) nKillsDuringTurns++;

          const int nLastStamped = g_progress->nGeneration;
          for (int i = 0; i < PAGE_COUNT; i++) {
            std::string why;
            int nGeneration = PageGeneration(kPageNames[i], &why);
            ASSERT_GE(nGeneration, 0) << "kill " << nKill << " (seed " << nSeed << "): " << why;
            ASSERT_GE(nGeneration, nGenerations[i]) << kPageNames[i] << " went back to an older page";
            ASSERT_LE(nGeneration, nLastStamped);
            nGenerations[i] = nGeneration;
          }
          Bytes printer = ReadBytes("printer.dta");
          ASSERT_EQ(printer.size(), 4u) << "kill " << nKill;
          ASSERT_LE(Get32(printer, 0), 2u) << "kill " << nKill;
        }
      });
  // Only the test process comes back here; its copies were all killed.
  app.Run();

  // The kills must land inside writes, or the test would prove nothing.
  EXPECT_GE(nKillsDuringTurns, kKills / 4) << "seed " << nSeed;
  int nNewer = 0;
  for (int i = 0; i < PAGE_COUNT; i++) nNewer += nGenerations[i] > 0;
  EXPECT_EQ(nNewer, PAGE_COUNT) << "every page was stored again at least once";
  printf("kills during a page turn: %d of %d\n", nKillsDuringTurns, kKills);
  munmap(g_progress, sizeof(Progress));
}

}  // namespace
