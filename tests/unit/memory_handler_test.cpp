// The out-of-memory box and the allocator's retry loop around it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <windows.h>

#include "drv/drv.h"
#include "drv/null/null_driver.h"
#include "pages/PageStore.h"
#include "shell/Startup.h"

namespace {

const DWORD kHuge = 0xF0000000u;

// Caps the address space so that a huge request fails while small ones still succeed.
void LimitAddressSpace(rlim_t nSlack = (rlim_t)256 << 20) {
  unsigned long nPages = 0;
  FILE* lpStatm = fopen("/proc/self/statm", "r");
  ASSERT_TRUE(lpStatm);
  ASSERT_EQ(fscanf(lpStatm, "%lu", &nPages), 1);
  fclose(lpStatm);
  rlim_t nBytes = (rlim_t)nPages * sysconf(_SC_PAGESIZE)  + nSlack;
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  limit.rlim_cur = nBytes;  // the soft limit only, so that it can be lifted again
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

void LiftAddressSpaceLimit() {
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
}

int nHandlerCalls = 0;
int nRetries = 0;

int CountingHandler(DWORD dwSize) {
  nHandlerCalls++;
  EXPECT_EQ(dwSize, kHuge);
  EXPECT_EQ(AllocLocked(kHuge), nullptr);  // a failure inside the handler does not call it again
  return nHandlerCalls <= nRetries;
}

TEST(MemoryHandlerTest, BoxAsksToRetryOrGiveUp) {
  drv_select(drv_null);
  struct Case {
    int answer;
    int result;
  };
  for (Case c : {Case{IDRETRY, 1}, Case{IDCANCEL, 0}}) {
    null_answer_next_box(c.answer);
    EXPECT_EQ(NoMemoryHandler(1000), c.result);
  }
  ASSERT_EQ(null_message_boxes().size(), 2u);
  EXPECT_EQ(null_message_boxes()[0].text, "There is not enough memory to play this game.");
  EXPECT_EQ(null_message_boxes()[0].caption, "Error");
  EXPECT_EQ(null_message_boxes()[0].style, (unsigned)MB_RETRYCANCEL);
}

TEST(MemoryHandlerTest, InstallingReturnsThePreviousHandler) {
  SetMemoryHandler(NULL);
  EXPECT_EQ(SetMemoryHandler(NoMemoryHandler), nullptr);
  EXPECT_EQ(SetMemoryHandler(CountingHandler), &NoMemoryHandler);
  EXPECT_EQ(GetMemoryHandler(), &CountingHandler);
}

TEST(MemoryHandlerTest, FailedAllocationRetriesWhileTheHandlerSaysSo) {
  LimitAddressSpace();
  nRetries = 2;
  nHandlerCalls = 0;
  SetMemoryHandler(CountingHandler);
  EXPECT_EQ(AllocLocked(kHuge), nullptr);
  EXPECT_EQ(nHandlerCalls, 3);

  void* lpBlock = AllocLocked(1000);  // small blocks still come, zero-filled
  ASSERT_NE(lpBlock, nullptr);
  EXPECT_EQ(((BYTE*)lpBlock)[999], 0);
  FreeLocked(lpBlock);
  FreeLocked(NULL);
}

TEST(MemoryHandlerTest, WithoutHandlerAFailedAllocationGivesNull) {
  SetMemoryHandler(NULL);
  LimitAddressSpace();
  EXPECT_EQ(AllocLocked(kHuge), nullptr);
}

// Room for one or two page buffers only: the box names the buffer that failed and every block
// obtained so far is given back.
TEST(MemoryHandlerTest, PageBufferThatCannotBeHadIsReportedAndAllAreFreed) {
  drv_select(drv_null);
  SetMemoryHandler(NULL);
  struct Case {
    rlim_t nSlack;
    const char* text;
  };
  const Case cases[] = {
      {100 << 10, "at line 20 in file Gmem: \"lpDib\": OK to continue."},
      {450 << 10, "at line 26 in file Gmem: \"lpDibClear\": OK to continue."},
      {750 << 10, "at line 31 in file Gmem: \"lpDibPrint\": OK to continue."},
  };
  for (const Case& c : cases) {
    size_t nBoxes = null_message_boxes().size();
    LimitAddressSpace(c.nSlack);
    int nResult = AllocPageBuffers();
    LiftAddressSpaceLimit();
    EXPECT_EQ(nResult, 0);
    EXPECT_EQ(lpDib, nullptr);
    EXPECT_EQ(lpDibClear, nullptr);
    EXPECT_EQ(lpDibPrint, nullptr);
    ASSERT_EQ(null_message_boxes().size(), nBoxes + 1);
    EXPECT_EQ(null_message_boxes().back().text, c.text);
  }
}

}  // namespace
