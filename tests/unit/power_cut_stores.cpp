// The stores that tests/crash/power_cut.py records and replays: page 0 stored three times, each
// time with other pixels, the way the program stores a page. Run by it, in the folder it records.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <windows.h>

#include "drv/drv.h"
#include "page_builder.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "shell/Process.h"

namespace {

TEST(PowerCutStores, DISABLED_StoreThreeVersions) {
  const char* versions = getenv("POWER_CUT_VERSIONS");
  ASSERT_TRUE(versions);
  drv_select(drv_null);
  hInst = GetModuleHandleA(NULL);
  BuildPalette();
  ASSERT_EQ(AllocPageBuffers(), 1);
  WriteBytes("sample.tn7", BuildPage8(SamplePixel, 0));
  ASSERT_EQ(LoadPage("sample.tn7"), 1);
  for (int v = 0; v < 3; v++) {
    memset(lpDib + 20000 * v, 30 + v, 60000);
    ASSERT_EQ(SavePage("compgam.tn7"), 1);
    WriteBytes(std::string(versions) + "/" + std::to_string(v), ReadBytes("compgam.tn7"));
  }
  FreePageBuffers();
}

}  // namespace
