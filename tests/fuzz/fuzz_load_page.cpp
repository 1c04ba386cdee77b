// Any bytes as a page file. A file the reader takes must be written back whole and read again
// into the same image; a file it refuses must leave the image as it was.
// The input is compact (FuzzExpand, up to a little more than a page).
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include <windows.h>

#include "fuzz_support.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "shell/Startup.h"

static const BYTE FILL = 0x5A;
static const size_t HEADERS = 1078, MOST = 320000;
static std::string InputPath, SavedPath;
static std::vector<BYTE> Filled(PAGE_PIXELS, FILL), File;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSetUp();
  hInst = GetModuleHandleA(NULL);
  BuildPalette();
  if (AllocPageBuffers() != 1) abort();
  InputPath = FuzzPath("page.tn7");
  SavedPath = FuzzPath("saved.tn7");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* lpData, size_t nSize) {
  memset(lpDib, FILL, PAGE_PIXELS);
  const PAGEINFO infoBefore = bmiDib;
  FuzzExpand(lpData, nSize, HEADERS, MOST, File);
  FuzzWriteFile(InputPath, File.data(), File.size());
  if (!LoadPage(InputPath.c_str())) {
    if (memcmp(lpDib, Filled.data(), PAGE_PIXELS) != 0) abort();
    if (memcmp(&infoBefore, &bmiDib, sizeof(bmiDib)) != 0) abort();
    return 0;
  }

  const std::vector<BYTE> image(lpDib, lpDib + PAGE_PIXELS);
  const BITMAPFILEHEADER fh = bmfhDib;
  const PAGEINFO info = bmiDib;
  const BITMAPINFOHEADER& ih = bmiDib.bmiHeader;
  if (ih.biBitCount != 8 || fh.bfOffBits != 1078) abort();
  // The blit shows what it is given: one plane, uncompressed, the whole palette.
  if (ih.biPlanes != 1 || ih.biCompression != BI_RGB || (ih.biClrUsed != 0 && ih.biClrUsed != 256)) abort();
  if (SavePage(SavedPath.c_str()) != 1) abort();

  struct stat st;
  if (stat(SavedPath.c_str(), &st) != 0 || st.st_size != 304678) abort();

  memset(lpDib, FILL, PAGE_PIXELS);
  if (LoadPage(SavedPath.c_str()) != 1) abort();
  if (memcmp(lpDib, image.data(), PAGE_PIXELS) != 0) abort();
  if (memcmp(&bmfhDib, &fh, sizeof(fh)) != 0 || memcmp(&bmiDib, &info, sizeof(info)) != 0) abort();
  return 0;
}
