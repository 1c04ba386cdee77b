// Reading and writing page files: round trips, the 1-bit expansion, refused files and the
// crash-safe write.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include <windows.h>

#include "child_process.h"
#include "drv/drv.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/ColorTable.h"
#include "pages/PageFile.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "shell/Startup.h"
#include "work_folder.h"

namespace {

// Each test starts with its own work folder, the null driver, a built palette and fresh page
// buffers, because LoadPage and SavePage work through globals (lpDib, bmiDib, bmfhDib) and not
// through objects. FreePageBuffers sets the buffer pointers back to null, so no test inherits the
// pixels of the one before.
class PageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests read null_message_boxes() to see what LoadPage told the user, so the null driver
    // has to be in place before the first load.
    drv_select(drv_null);
    hInst = GetModuleHandleA(NULL);
    // Fills bmiDib.bmiColors, the colours a 1-bit page is expected to end up with.
    BuildPalette();
    // A fatal failure here makes googletest skip the test body, so no test goes on to read through
    // a null lpDib.
    ASSERT_EQ(AllocPageBuffers(), 1);
  }
  void TearDown() override { FreePageBuffers(); }

  // Loads a valid page so that a later refusal has something to leave alone.
  void LoadSample(uint16_t blankFlag = 0) {
    // The file stays in the folder after the load; some tests read it back as the expected content
    // of a saved page.
    WriteBytes("sample.tn7", BuildPage8(SamplePixel, blankFlag));
    ASSERT_EQ(LoadPage("sample.tn7"), 1);
  }

  // Returns a copy, so that pixels taken before a load can be compared with lpDib after it.
  Bytes Image() const { return Bytes(lpDib, lpDib + kPagePixels); }

  WorkFolder folder;
};

TEST_F(PageFileTest, EightBitPageReadsAndWritesBackTheSameBytes) {
  Bytes original = BuildPage8(SamplePixel, 1);
  WriteBytes("compgam.tn7", original);

  ASSERT_EQ(LoadPage("compgam.tn7"), 1);
  // Two opposite corners and an inner pixel show a flipped or shifted image: rows are stored
  // bottom up, so (0, 0) lies at 660 * 459 and (659, 459) at 659.
  EXPECT_EQ(lpDib[PixelOffset(0, 0)], SamplePixel(0, 0));
  EXPECT_EQ(lpDib[PixelOffset(75, 60)], SamplePixel(75, 60));
  EXPECT_EQ(lpDib[PixelOffset(659, 459)], SamplePixel(659, 459));
  // The blank flag travels in the first reserved word of the file header, which is how it gets
  // through a load and a save.
  EXPECT_EQ(bmfhDib.bfReserved1, 1);

  ASSERT_EQ(SavePage("copy.tn7"), 1);
  // Compares headers and palette as well as pixels. BuildPage8 gives the file colours other than
  // those of BuildPalette, so the save has to write the palette that was read.
  EXPECT_EQ(ReadBytes("copy.tn7"), original);
  EXPECT_TRUE(null_message_boxes().empty());
}

TEST_F(PageFileTest, OneBitPageBecomesBlankAndOutlineWhateverItsOwnColours) {
  // Every fifth pixel is outline, one place further right on each row: x = 0, 5, 10 on row 0 and x
  // = 1, 6, 11 on row 1. As 5 and 8 share no factor, the outline pixels fall on every bit position
  // of a byte, so a reversed bit order would show.
  auto blank = [](int x, int y) { return (x * 7 + y * 3) % 5 != 0; };
  WriteBytes("dollhous.tn7", BuildPage1(blank, 1));

  ASSERT_EQ(LoadPage("dollhous.tn7"), 1);
  // Mismatches are counted so that a wrong expansion gives one failure and not up to 303600 of
  // them.
  int wrong = 0;
  for (int y = 0; y < kPageHeight; y++)
    for (int x = 0; x < kPageWidth; x++)
      if (lpDib[PixelOffset(x, y)] != (blank(x, y) ? COLOR_BLANK : 0)) wrong++;
  EXPECT_EQ(wrong, 0);

  // The image now describes an 8-bit page with the system's palette and the file's blank flag.
  EXPECT_EQ(bmiDib.bmiHeader.biBitCount, 8);
  EXPECT_EQ(bmiDib.bmiHeader.biSizeImage, kPagePixels);
  EXPECT_EQ(bmiDib.bmiHeader.biClrUsed, 0u);
  // Pixels start behind 14 bytes of file header, 40 of info header and 256 palette entries of 4
  // bytes: 14 + 40 + 1024 = 1078. With 660 * 460 = 303600 pixels the whole file has 304678 bytes.
  EXPECT_EQ((DWORD)bmfhDib.bfOffBits, 1078u);
  EXPECT_EQ((size_t)bmfhDib.bfSize, kPage8FileSize);
  EXPECT_EQ(bmfhDib.bfReserved1, 1);
  EXPECT_EQ(bmfhDib.bfReserved2, 0x1234);
  EXPECT_EQ(bmiDib.bmiColors[COLOR_BLANK].rgbRed, 239);
  EXPECT_EQ(bmiDib.bmiColors[0].rgbRed, 0);

  ASSERT_EQ(SavePage("dollhous.tn7"), 1);
  Bytes written = ReadBytes("dollhous.tn7");
  // Has to stop the test on a short file, because begin() + 1078 below would then point past the
  // end.
  ASSERT_EQ(written.size(), kPage8FileSize);
  EXPECT_EQ(Get16(written, kBitCount), 8);
  EXPECT_EQ(Get16(written, kBlankFlag), 1);
  EXPECT_EQ(Bytes(written.begin() + 1078, written.end()), Image());
}

TEST(ExpandRow1To8Test, SetBitsBlankClearBitsOutlineMostSignificantFirst) {
  struct Case {
    std::vector<uint8_t> src;
    int count;
    std::vector<uint8_t> expected;
  };
  const uint8_t B = COLOR_BLANK;
  // 0xA5 is 10100101 in binary, so its first five bits 1, 0, 1, 0, 0 give B, 0, B, 0, 0. In the
  // ten-pixel case 0x01 gives seven outline pixels and a blank one, and only the top two bits of
  // 0xFF are used.
  const Case cases[] = {
      {{0x80}, 1, {B}},
      {{0x80}, 8, {B, 0, 0, 0, 0, 0, 0, 0}},
      {{0x01, 0xFF}, 10, {0, 0, 0, 0, 0, 0, 0, B, B, B}},
      {{0xA5}, 5, {B, 0, B, 0, 0}},  // the padding bits make no pixels
  };
  for (const Case& c : cases) {
    // Guard bytes follow the asked-for pixels. With count 5, dst[5] must still be 0x77; expanding
    // the whole source byte would overwrite it.
    std::vector<uint8_t> dst(c.count + 4, 0x77);
    ExpandRow1To8(c.src.data(), dst.data(), c.count);
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + c.count), c.expected);
    EXPECT_EQ(dst[c.count], 0x77) << "wrote past count " << c.count;
  }
}

TEST_F(PageFileTest, MissingFileNamesItInAnExclamationBox) {
  EXPECT_EQ(LoadPage("buy_me7.tn7"), 0);
  ASSERT_EQ(null_message_boxes().size(), 1u);
  const NullMessageBox& box = null_message_boxes()[0];
  EXPECT_EQ(box.text, "The file buy_me7.tn7 is missing.");
  EXPECT_EQ(box.caption, "Tintamo");
  // The style packs icon and button set into separate bit groups, so each is masked out before it
  // is compared. MB_OK is 0 and could not be tested for as a bit.
  EXPECT_EQ(box.style & MB_ICONMASK, (unsigned)MB_ICONEXCLAMATION);
  EXPECT_EQ(box.style & MB_TYPEMASK, (unsigned)MB_OK);
}

// Each broken file is refused with "This is not a Tintamo page." and leaves the previous page's
// pixels and info header as they were; only a wrong magic takes the file header into bmfhDib.
TEST_F(PageFileTest, RefusedFilesLeaveTheImageAsItWas) {
  struct Case {
    const char* what;
    std::function<Bytes()> build;
    // True where bmfhDib is expected to hold the first bytes of the refused file afterwards, false
    // where it must still hold the header of the sample page.
    bool takesFileHeader;
  };
  auto page8 = [] { return BuildPage8(OtherSamplePixel, 1); };
  auto page1 = [] { return BuildPage1([](int x, int /*y*/) { return x % 3 != 0; }, 1); };
  // Makes a builder that takes a fresh valid page and applies one change, so each case has a
  // single reason to be refused. Both functions are captured by value, since the parameters are
  // gone by the time the builder is called.
  auto with = [](std::function<Bytes()> base, std::function<void(Bytes&)> change) {
    return [base, change] {
      Bytes bytes = base();
      change(bytes);
      return bytes;
    };
  };
  // The size cases sit close to the limits: 303601 is one more than 660 * 460, and a page short by
  // one byte has 304677 of its 304678. Pixels at offset 2000 would end at 305600, past the end of
  // the file. A height of -460 is the bitmap format's way to say top-down rows.
  const Case cases[] = {
      {"standard bitmap magic", with(page8, [](Bytes& b) { b[0] = 'B', b[1] = 'M'; }), true},
      {"width 659", with(page8, [](Bytes& b) { Put32(b, kWidth, 659); }), false},
      {"width 661", with(page8, [](Bytes& b) { Put32(b, kWidth, 661); }), false},
      {"height 461", with(page8, [](Bytes& b) { Put32(b, kHeight, 461); }), false},
      {"negative height", with(page8, [](Bytes& b) { Put32(b, kHeight, (uint32_t)-460); }), false},
      {"biSizeImage above the buffer", with(page8, [](Bytes& b) { Put32(b, kSizeImage, 303601); }), false},
      {"biSizeImage short of the page", with(page8, [](Bytes& b) { Put32(b, kSizeImage, 1000); }), false},
      {"biSize 12", with(page8, [](Bytes& b) { Put32(b, kInfoSize, 12); }), false},
      {"biSize 124", with(page8, [](Bytes& b) { Put32(b, kInfoSize, 124); }), false},
      {"4 bits per pixel", with(page8, [](Bytes& b) { Put16(b, kBitCount, 4); }), false},
      {"24 bits per pixel", with(page8, [](Bytes& b) { Put16(b, kBitCount, 24); }), false},
      {"0 planes", with(page8, [](Bytes& b) { Put16(b, kPlanes, 0); }), false},
      {"2 planes", with(page8, [](Bytes& b) { Put16(b, kPlanes, 2); }), false},
      {"1-bit page with 2 planes", with(page1, [](Bytes& b) { Put16(b, kPlanes, 2); }), false},
      {"RLE8", with(page8, [](Bytes& b) { Put32(b, kCompression, 1); }), false},
      {"bit fields", with(page8, [](Bytes& b) { Put32(b, kCompression, 3); }), false},
      {"1-bit page RLE4", with(page1, [](Bytes& b) { Put32(b, kCompression, 2); }), false},
      {"8-bit page with 2 colours", with(page8, [](Bytes& b) { Put32(b, kClrUsed, 2); }), false},
      {"8-bit page with 255 colours", with(page8, [](Bytes& b) { Put32(b, kClrUsed, 255); }), false},
      {"colour count 0xFFFFFFFF", with(page8, [](Bytes& b) { Put32(b, kClrUsed, 0xFFFFFFFF); }), false},
      {"1-bit page with 256 colours", with(page1, [](Bytes& b) { Put32(b, kClrUsed, 256); }), false},
      {"1-bit page with 1 colour", with(page1, [](Bytes& b) { Put32(b, kClrUsed, 1); }), false},
      {"8-bit page one byte short", with(page8, [](Bytes& b) { b.pop_back(); }), false},
      {"8-bit pixels past the end", with(page8, [](Bytes& b) { Put32(b, kOffBits, 2000); }), false},
      {"1-bit page one byte short", with(page1, [](Bytes& b) { b.pop_back(); }), false},
      {"1-bit headers only", with(page1, [](Bytes& b) { b.resize(1100); }), false},
      {"magic only", [] { return Bytes{'T', '7'}; }, false},
      {"empty file", [] { return Bytes(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Needed in every round, because the refusal in the round before has left bPageLoaded false.
    LoadSample(0);
    const Bytes imageBefore = Image();
    BITMAPFILEHEADER fileHeaderBefore = bmfhDib;
    PAGEINFO infoBefore = bmiDib;
    // The list of boxes grows through the loop, so each case counts from its own start.
    size_t boxesBefore = null_message_boxes().size();

    Bytes broken = c.build();
    WriteBytes("farmset.tn7", broken);
    EXPECT_EQ(LoadPage("farmset.tn7"), 0);

    ASSERT_EQ(null_message_boxes().size(), boxesBefore + 1);
    EXPECT_EQ(null_message_boxes().back().text, "This is not a Tintamo page.");
    EXPECT_EQ(null_message_boxes().back().caption, "Tintamo");
    EXPECT_EQ(null_message_boxes().back().style & MB_ICONMASK, 0u);
    EXPECT_TRUE(Image() == imageBefore);
    // bmiDib includes the 256 palette entries, so this also shows that the colours of the sample
    // page are still there.
    EXPECT_EQ(memcmp(&bmiDib, &infoBefore, sizeof(bmiDib)), 0);
    if (c.takesFileHeader)
      EXPECT_EQ(memcmp(&bmfhDib, broken.data(), sizeof(bmfhDib)), 0);
    else
      EXPECT_EQ(memcmp(&bmfhDib, &fileHeaderBefore, sizeof(bmfhDib)), 0);
    EXPECT_FALSE(bPageLoaded);
    // PageFiles[2] is farmset.tn7, the file just refused. With bPageLoaded false, StoreCurrentPage
    // must not write the sample page's pixels over it.
    nCurrentPage = 2;
    StoreCurrentPage();
    EXPECT_EQ(ReadBytes("farmset.tn7"), broken) << "a refused file is left as it was";
  }
}

// A colour count of 0 or the whole table for the bit count is an ordinary page.
TEST_F(PageFileTest, FullColourCountsAreAccepted) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint32_t colours;
  };
  auto blank = [](int x, int) { return x % 4 != 0; };
  const Case cases[] = {
      {"8-bit, 0 colours", BuildPage8(SamplePixel), 0},
      {"8-bit, 256 colours", BuildPage8(SamplePixel), 256},
      {"1-bit, 0 colours", BuildPage1(blank), 0},
      {"1-bit, 2 colours", BuildPage1(blank), 2},
  };
  // Takes each case by value, because the colour count is patched into its bytes and the table is
  // const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    size_t boxesBefore = null_message_boxes().size();
    Put32(c.bytes, kClrUsed, c.colours);
    WriteBytes("tricycle.tn7", c.bytes);
    EXPECT_EQ(LoadPage("tricycle.tn7"), 1);
    EXPECT_EQ(null_message_boxes().size(), boxesBefore);
  }
}

// A page whose pixels sat elsewhere is written with its pixels right behind the palette, and
// the header says so, so that the written file reads back.
TEST_F(PageFileTest, PageWithPixelsAfterAGapIsWrittenInTheStandardForm) {
  Bytes original = BuildPage8(SamplePixel, 0);
  Bytes gapped(original.begin(), original.begin() + 1078);
  // Puts 1200 - 1078 = 122 filler bytes between palette and pixels. A reader that ignored the
  // pixel offset would take the 0xEE bytes for the first pixels and shift the whole image.
  gapped.resize(1200, 0xEE);
  gapped.insert(gapped.end(), original.begin() + 1078, original.end());
  Put32(gapped, kOffBits, 1200);
  WriteBytes("stuffed.tn7", gapped);

  ASSERT_EQ(LoadPage("stuffed.tn7"), 1);
  ASSERT_EQ(SavePage("stuffed.tn7"), 1);
  Bytes written = ReadBytes("stuffed.tn7");
  ASSERT_EQ(written.size(), kPage8FileSize);
  EXPECT_EQ(Get32(written, kOffBits), 1078u);
  EXPECT_EQ(Bytes(written.begin() + 1078, written.end()), Bytes(original.begin() + 1078, original.end()));
  ASSERT_EQ(LoadPage("stuffed.tn7"), 1);
}

TEST_F(PageFileTest, SaveReplacesALongerOldFileWhole) {
  LoadSample(1);
  // 400000 bytes is longer than a page's 304678, so writing over the old file without cutting it
  // would leave 95322 bytes of 0x55 at the end.
  WriteBytes("tricycle.tn7", Bytes(400000, 0x55));
  ASSERT_EQ(SavePage("tricycle.tn7"), 1);
  EXPECT_EQ(ReadBytes("tricycle.tn7"), ReadBytes("sample.tn7"));
  EXPECT_FALSE(FileExists("tricycle.tn7.tmp"));
}

// Whatever already sits under a temporary name, planted or left by a killed run, is left as it
// is and damages no other page: the store takes the next free name and still replaces the page.
TEST_F(PageFileTest, TakenTemporaryNamesAreLeftAloneAndTheStoreGoesOn) {
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  auto leftover = [] { WriteBytes("compgam.tn7.tmp", Bytes(1000, 0x33)); };
  // Each entry would do harm if the name were simply opened for writing: a link leads the write
  // into its target, and a FIFO without a reader blocks the open. The last case takes two names,
  // so the store has to reach a third.
  const Case cases[] = {
      {"a folder", [] { mkdir("compgam.tn7.tmp", 0755); }},
      {"a link to another page", [] { symlink("dollhous.tn7", "compgam.tn7.tmp"); }},
      {"a link to a missing file", [] { symlink("elsewhere.tn7", "compgam.tn7.tmp"); }},
      {"a FIFO", [] { mkfifo("compgam.tn7.tmp", 0644); }},
      {"a leftover of a killed run", leftover},
      {"the first two names",
       [] {
         symlink("dollhous.tn7", "compgam.tn7.tmp");
         mkdir("compgam.tn7.1.tmp", 0755);
       }},
  };
  LoadSample(0);
  // Read before the loop, since each round works in a fresh folder that has no sample.tn7.
  const Bytes page = ReadBytes("sample.tn7");
  const Bytes other = BuildPage8(OtherSamplePixel, 1);
  auto Kinds = [] {
    std::map<std::string, mode_t> kinds;
    // Beside the temporary names this looks for elsewhere.tn7, which would come into being if the
    // store wrote through the dangling link.
    for (const char* name : {"compgam.tn7.tmp", "compgam.tn7.1.tmp", "compgam.tn7.2.tmp", "elsewhere.tn7"}) {
      struct stat st;
      // lstat describes a link itself and not its target, so a planted link counts as a link even
      // when it leads nowhere.
      if (lstat(name, &st) == 0) kinds[name] = st.st_mode & S_IFMT;
    }
    return kinds;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkFolder fresh;
    WriteBytes("compgam.tn7", other);
    WriteBytes("dollhous.tn7", other);
    c.plant();
    const auto planted = Kinds();

    EXPECT_EQ(SavePage("compgam.tn7"), 1);
    EXPECT_EQ(ReadBytes("compgam.tn7"), page);
    EXPECT_EQ(ReadBytes("dollhous.tn7"), other);
    EXPECT_EQ(Kinds(), planted) << "a planted name was changed, or a temporary file stayed";
  }
}

// Root writes into read-only folders, so as root the save runs in a child that has given up root.
static int SaveAsUnprivilegedUser(LPCSTR lpszName) {
  if (geteuid() != 0) return SavePage(lpszName);
  ChildProcess child = ChildProcess::Fork();
  if (child.IsChild()) {
    // The group goes first: once setuid has given up root, the process may no longer change its
    // group. Status 99 is neither 0 nor 1, so a failure here cannot pass for a result of SavePage.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    // The child has its own copy of the loaded page from the fork, and hands the result back as
    // its exit status. _exit keeps it from running the parent's exit handlers or flushing its
    // buffered output a second time.
    _exit(SavePage(lpszName));
  }
  int status = child.Wait();
  // A child ended by a signal has no exit status; -1 matches neither result of SavePage.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PageFileTest, ReadOnlyFolderLeavesTheOldPageWhole) {
  LoadSample(0);
  const Bytes old = BuildPage8(OtherSamplePixel, 1);
  WriteBytes("compgam.tn7", old);
  // Creating or renaming a file needs write permission on the folder, so without it the temporary
  // file cannot be made and the old page must stay.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0555), 0);
  EXPECT_EQ(SaveAsUnprivilegedUser("compgam.tn7"), 0);
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(ReadBytes("compgam.tn7"), old);
  EXPECT_FALSE(FileExists("compgam.tn7.tmp"));
}

TEST_F(PageFileTest, RenameOntoAFolderFailsAndRemovesTheTemporaryFile) {
  LoadSample(0);
  // A plain file cannot be renamed onto a folder, so the save gets as far as its last step and
  // fails there, with a temporary file to clean up.
  mkdir("farmset.tn7", 0755);
  WriteBytes("farmset.tn7/inside", Bytes{1, 2, 3});
  EXPECT_EQ(SavePage("farmset.tn7"), 0);
  EXPECT_FALSE(FileExists("farmset.tn7.tmp"));
  EXPECT_EQ(ReadBytes("farmset.tn7/inside"), (Bytes{1, 2, 3}));
}

TEST_F(PageFileTest, NothingIsWrittenBeforeAPageHasBeenRead) {
  // SetUp has already allocated the buffers, so a non-null lpDib does not count as a page; saving
  // here would write zeros.
  EXPECT_EQ(SavePage("compgam.tn7"), 0);
  EXPECT_FALSE(FileExists("compgam.tn7"));
}

// After a failed read the image still holds the page before, which belongs to another file:
// storing "the current page" then must not write it over the refused file.
TEST_F(PageFileTest, CurrentPageIsStoredOnlyWhileTheImageHoldsIt) {
  // Sixteen bytes hold a whole 14-byte file header, so the file is refused for its magic and not
  // for its length.
  const Bytes foreign = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  WriteBytes("compgam.tn7", BuildPage8(SamplePixel, 0));
  WriteBytes("farmset.tn7", foreign);

  nCurrentPage = 0;
  ASSERT_EQ(LoadPage(PageFiles[nCurrentPage]), 1);
  nCurrentPage = 2;
  // From here nCurrentPage names farmset.tn7 while lpDib still holds the pixels of compgam.tn7,
  // the mismatch that StoreCurrentPage has to notice.
  ASSERT_EQ(LoadPage(PageFiles[nCurrentPage]), 0);
  EXPECT_EQ(StoreCurrentPage(), 0);
  EXPECT_EQ(ReadBytes("farmset.tn7"), foreign);

  nCurrentPage = 0;
  // A successful load makes the image storable again, so the refusal does not outlast the next
  // good page.
  ASSERT_EQ(LoadPage(PageFiles[nCurrentPage]), 1);
  EXPECT_EQ(StoreCurrentPage(), 1);
  EXPECT_EQ(ReadBytes("compgam.tn7"), BuildPage8(SamplePixel, 0));
}

}  // namespace
