// Global memory blocks as the page store and the dialog templates use them.
#include <windows.h>

#include <gtest/gtest.h>

TEST(Kernel32Memory, MoveableZeroedBlockRoundTrip) {
  const SIZE_T size = 303600;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  ASSERT_NE(nullptr, h);
  EXPECT_LE((uintptr_t)h, 0xFFFFFFFFu);
  BYTE* p = (BYTE*)GlobalLock(h);
  ASSERT_NE(nullptr, p);
  for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(0, p[i]) << i;
  p[size - 1] = 7;
  EXPECT_EQ(h, GlobalHandle(p));
  EXPECT_EQ(size, GlobalSize(h));
  EXPECT_EQ(p, GlobalLock(h));  // the block does not move; now locked twice
  EXPECT_TRUE(GlobalUnlock(h));
  SetLastError(5);
  EXPECT_FALSE(GlobalUnlock(h));  // last unlock: FALSE with no error
  EXPECT_EQ((DWORD)NO_ERROR, GetLastError());
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ((DWORD)ERROR_NOT_LOCKED, GetLastError());
  EXPECT_EQ(nullptr, GlobalFree(h));
  EXPECT_EQ(nullptr, GlobalHandle(p));
  EXPECT_EQ(h, GlobalFree(h));  // a freed handle is refused and returned
}

TEST(Kernel32Memory, FixedBlocksAndFailures) {
  HGLOBAL a = GlobalAlloc(GMEM_ZEROINIT, 4096);
  HGLOBAL b = GlobalAlloc(GMEM_ZEROINIT, 4096);
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_NE(a, b);
  WORD* p = (WORD*)GlobalLock(a);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0, p[2047]);
  EXPECT_NE((void*)p, GlobalLock(b));
  EXPECT_EQ(a, GlobalHandle(p));
  EXPECT_EQ(nullptr, GlobalHandle(p + 1));  // only a block's start finds it
  EXPECT_EQ(nullptr, GlobalLock(nullptr));
  EXPECT_EQ(nullptr, GlobalAlloc(GMEM_MOVEABLE, (SIZE_T)-1));
  EXPECT_EQ((DWORD)ERROR_NOT_ENOUGH_MEMORY, GetLastError());
  EXPECT_EQ(nullptr, GlobalFree(a));
  EXPECT_EQ(nullptr, GlobalFree(b));
}
