// What the whole program does when the working folder or the machine is not as it should be:
// missing and refused page files, a full disk, a read-only folder, "printer.dta" as a folder,
// FIFOs in place of files, no sound, a damaged song, and the end of the run by SIGTERM. None of them may crash the run or
// lose what was on disk.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <windows.h>

#include "app_harness.h"
#include "build_folders.h"
#include "drv/null/null_audio.h"
#include "drv/null/null_driver.h"
#include "page_builder.h"
#include "pages/PageStore.h"
#include "pages/PageTurn.h"
#include "print/PrintOptions.h"
#include "screen_check.h"
#include "shell/MainWnd.h"
#include "shell/Startup.h"
#include "ui/ControlPanel.h"

namespace {

const char kMissing[] = "The file %s is missing.";
const char kNotAPage[] = "This is not a Tintamo page.";


// A click at picture pixel (5, 5), which is blank on every synthetic page, and the end of its fill.
AppScript& ColourTopLeft(AppScript& app) {
  return app.Then([] { null_click(PAGE_X + 5, PAGE_Y + 5); })
      .WaitUntil([] { return lpDib[PixelOffset(5, 5)] != COLOR_BLANK && IsWindowEnabled(hWndMain); });
}

AppScript& TurnTo(AppScript& app, int vk, int nPage) {
  return app.Then([vk] { null_key_press(vk); }).WaitUntil([nPage] { return nCurrentPage == nPage && IsWindowEnabled(hWndMain); });
}

int CountBoxes(const std::string& text) {
  int n = 0;
  for (const NullMessageBox& box : null_message_boxes()) n += box.text == text;
  return n;
}

std::string MissingText(const char* name) {
  char text[100];
  snprintf(text, sizeof(text), kMissing, name);
  return text;
}

uint8_t StoredPixel(const Bytes& page, int x, int y) { return page[1078 + 660 * (459 - y) + x]; }

std::map<std::string, Bytes> Snapshot() {
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

// A small tmpfs over the working folder, for a full disk or a read-only folder. Needs root. The
// mount lives in a mount namespace of this test's process, so it goes away with the process even
// when the test aborts.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& path) : path_(path) {
    mounted_ = unshare(CLONE_NEWNS) == 0 && mount(NULL, "/", NULL, MS_REC | MS_PRIVATE, NULL) == 0 &&
               mount("tmpfs", path.c_str(), "tmpfs", 0, "size=512k") == 0 && chdir(path.c_str()) == 0;
  }
  ~SmallDisk() {
    if (!mounted_) return;
    if (chdir("/") != 0) return;
    umount2(path_.c_str(), MNT_DETACH);
    if (chdir(path_.c_str()) != 0) return;
  }
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() { return mount("tmpfs", path_.c_str(), NULL, MS_REMOUNT | MS_RDONLY, "size=512k") == 0; }
  // Writable again, with room for every page in its 8-bit form.
  bool Mend() { return mount("tmpfs", path_.c_str(), NULL, MS_REMOUNT, "size=4m") == 0; }

 private:
  std::string path_;
  bool mounted_ = false;
};

std::string LogText() {
  std::ifstream log("log.txt");
  std::stringstream text;
  text << log.rdbuf();
  return text.str();
}

// Each page file missing in turn: one message naming it each time the ring passes it, the other
// five pages shown and stored, and the missing one not created.
class MissingPageTest : public ::testing::TestWithParam<int> {};

TEST_P(MissingPageTest, IsReportedSkippedAndNotCreated) {
  const int nMissing = GetParam();
  WorkFolder folder;
  WriteSyntheticPages();
  ASSERT_EQ(unlink(kPageNames[nMissing]), 0);

  auto next = [nMissing](int nPage) {
    do nPage = (nPage + 1) % PAGE_COUNT;
    while (nPage == nMissing);
    return nPage;
  };
  const int nFirst = nMissing == 0 ? 1 : 0;
  AppScript app;
  StartColoringScreen(app).WaitUntil([nFirst] { return nCurrentPage == nFirst; });
  for (int i = 0, nPage = nFirst; i < 5; i++) TurnTo(app, VK_DOWN, nPage = next(nPage));
  app.Run();

  // Five turns go once round the ring of five; page 0 missing is also met at the start.
  EXPECT_EQ(CountBoxes(MissingText(kPageNames[nMissing])), nMissing == 0 ? 2 : 1);
  EXPECT_EQ(null_message_boxes().size(), nMissing == 0 ? 2u : 1u);
  EXPECT_FALSE(FileExists(kPageNames[nMissing]));
  for (int i = 0; i < PAGE_COUNT; i++)
    if (i != nMissing) { EXPECT_EQ(ReadBytes(kPageNames[i]).size(), kPage8FileSize) << kPageNames[i]; }
}

INSTANTIATE_TEST_SUITE_P(EachPage, MissingPageTest, ::testing::Range(0, PAGE_COUNT));

// A first page the reader refuses: the message, the second page shown, and the refused file
// still holding exactly its bytes when the run is over.
struct RefusedCase {
  const char* what;
  Bytes (*build)();
};

Bytes ValidPage() { return BuildPage8(SamplePixel); }
const RefusedCase kRefused[] = {
    {"StandardBitmap", [] { Bytes b = ValidPage(); b[0] = 'B'; b[1] = 'M'; return b; }},
    {"CutInsideTheInfoHeader", [] { Bytes b = ValidPage(); b.resize(30); return b; }},
    {"CutInsideThePixels", [] { Bytes b = ValidPage(); b.resize(kPage8FileSize - 1); return b; }},
    {"ImageSizeOverThePage", [] { Bytes b = ValidPage(); Put32(b, kSizeImage, kPagePixels + 1); b.push_back(0); return b; }},
    {"TwiceTheHeight", [] { Bytes b = ValidPage(); Put32(b, kHeight, 920); return b; }},
    {"TopDownRows", [] { Bytes b = ValidPage(); Put32(b, kHeight, (uint32_t)-460); return b; }},
    {"InfoHeaderOf124Bytes", [] { Bytes b = ValidPage(); Put32(b, kInfoSize, 124); return b; }},
    {"PixelsPastTheEnd", [] { Bytes b = ValidPage(); Put32(b, kOffBits, kPage8FileSize); return b; }},
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedPageTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPageTest, IsSkippedAndLeftAsItWas) {
  WorkFolder folder;
  WriteSyntheticPages();
  const Bytes refused = GetParam().build();
  WriteBytes(kPageNames[0], refused);
  AppScript app;
  StartColoringScreen(app).WaitUntil([] { return nCurrentPage == 1; });
  TurnTo(app, VK_UP, 5);  // past the refused page again
  app.Run();

  EXPECT_EQ(CountBoxes(kNotAPage), 2);
  EXPECT_EQ(null_message_boxes().size(), 2u);
  EXPECT_EQ(ReadBytes(kPageNames[0]), refused);
  EXPECT_EQ(ReadBytes(kPageNames[1]).size(), kPage8FileSize);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedPageTest, ::testing::ValuesIn(kRefused),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.what); });

// A first page that cannot be opened for a cause other than its absence: the box names the
// cause, the second page is shown, and what stands under the page's name is left as it was.
struct OpenFailureCase {
  const char* what;
  void (*make)();
  const char* text;
};
const OpenFailureCase kOpenFailures[] = {
    {"HeldByAnotherProgram", [] {
       CreateFileA(kPageNames[0], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                   FILE_ATTRIBUTE_NORMAL, NULL);
     }, "The file compgam.tn7 is in use by another program."},
    {"Folder", [] {
       unlink(kPageNames[0]);
       mkdir(kPageNames[0], 0755);
     }, "The file compgam.tn7 is a folder, not a Tintamo page."},
};

void PrintTo(const OpenFailureCase& c, std::ostream* os) { *os << c.what; }

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(OpenFailureTest, TheBoxNamesTheCause) {
  WorkFolder folder;
  WriteSyntheticPages();
  const Bytes page = ReadBytes(kPageNames[0]);
  GetParam().make();
  AppScript app;
  StartColoringScreen(app).WaitUntil([] { return nCurrentPage == 1; });
  app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0); })
      .WaitUntil([] { return bBusy != 0; })
      .Then([] { null_key_press(VK_RETURN, '\r'); });
  app.Run();

  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, GetParam().text);
  if (std::filesystem::is_directory(kPageNames[0])) EXPECT_TRUE(std::filesystem::is_empty(kPageNames[0]));
  else EXPECT_EQ(ReadBytes(kPageNames[0]), page);
}

INSTANTIATE_TEST_SUITE_P(Causes, OpenFailureTest, ::testing::ValuesIn(kOpenFailures),
                         [](const ::testing::TestParamInfo<OpenFailureCase>& info) { return std::string(info.param.what); });

// What a cut store leaves under the temporary names of the pages is removed at the next start
// when it is a plain file of the page writer; a link (and the file it points to), a folder, a
// FIFO or a file of other bytes stays.
TEST(FaultTableTest, StrayTemporaryFilesAreRemovedAtStart) {
  WorkFolder folder;
  WriteSyntheticPages();
  WriteBytes("elsewhere", Bytes{7});
  const struct {
    std::string name;
    const char* kind;
  } planted[] = {
      {"compgam.tn7.tmp", "file"}, {"compgam.tn7.1.tmp", "empty"}, {"dollhous.tn7.tmp", "link"},
      {"dollhous.tn7.1.tmp", "file"}, {"farmset.tn7.tmp", "folder"}, {"stuffed.tn7.tmp", "fifo"},
      {"tricycle.tn7.tmp", "other"},  // not written by the page writer
      {"buy_me7.tn7.3.tmp", "file"},  // after a free name: not a leftover of this writer
  };
  for (const auto& p : planted) {
    std::string kind = p.kind;
    if (kind == "file") WriteBytes(p.name, Bytes{'T', '7', 3});
    if (kind == "empty") WriteBytes(p.name, Bytes{});
    if (kind == "other") WriteBytes(p.name, Bytes{'B', 'M', 3});
    if (kind == "link") { ASSERT_EQ(symlink("elsewhere", p.name.c_str()), 0); }
    if (kind == "folder") { ASSERT_EQ(mkdir(p.name.c_str(), 0755), 0); }
    if (kind == "fifo") { ASSERT_EQ(mkfifo(p.name.c_str(), 0644), 0); }
  }
  bool bGoneAtIntro = false;
  AppScript app;
  app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([&] {
    bGoneAtIntro = !FileExists("compgam.tn7.tmp") && !FileExists("compgam.tn7.1.tmp") && !FileExists("dollhous.tn7.1.tmp");
    null_window_close();
  });
  app.Run();

  EXPECT_TRUE(bGoneAtIntro);
  struct stat st;
  EXPECT_TRUE(lstat("dollhous.tn7.tmp", &st) == 0 && S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadBytes("elsewhere"), Bytes{7});
  EXPECT_TRUE(std::filesystem::is_directory("farmset.tn7.tmp"));
  EXPECT_TRUE(lstat("stuffed.tn7.tmp", &st) == 0 && S_ISFIFO(st.st_mode));
  EXPECT_TRUE(FileExists("buy_me7.tn7.3.tmp"));
  EXPECT_EQ(ReadBytes("tricycle.tn7.tmp"), (Bytes{'B', 'M', 3}));
  EXPECT_TRUE(null_message_boxes().empty());
}

// Fills what is left of the small disk, so that less than one page fits.
void FillTheDisk() {
  std::ofstream filler("filler", std::ios::binary);
  std::string block(4096, 'x');
  while (filler.write(block.data(), block.size()) && filler.tellp() < 512 * 1024) {
  }
}

// Pixels of the band of the ending screen that holds its last line which the screen does not
// show as the bitmap has them.
int EndingLineMismatches(const char* lpszBitmap) {
  HBITMAP hbm = LoadBitmapA(GetModuleHandleA(NULL), lpszBitmap);
  std::vector<uint32_t> screen = null_screen();
  int nWrong = 0;
  for (int y = 296; y < 330; y++)
    for (int x = 100; x < 700; x++) nWrong += (screen[y * 800 + x] & 0xFFFFFF) != BitmapPixel(hbm, x, y);
  DeleteObject(hbm);
  return nWrong;
}

// Quit, then the ending screen: which of its last lines it shows (the mismatches of each against
// the screen), then its OK.
AppScript& QuitAndReadTheEnding(AppScript& app, int* lpnNotKeptShown, int* lpnKeptShown) {
  return app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0); })
      .WaitUntil([] { return bBusy != 0; })
      .Then([=] {
        *lpnNotKeptShown = EndingLineMismatches("EndingScrnNotKept");
        *lpnKeptShown = EndingLineMismatches("EndingScrn");
      })
      .Then([] { null_key_press(VK_RETURN, '\r'); });
}

// A disk that does not take the page: a full one or a read-only one.
struct StoreFault {
  const char* what;
  const char* text;
  void (*make)(SmallDisk& disk);
};
const StoreFault kStoreFaults[] = {
    {"FullDisk", "The page compgam.tn7 could not be saved: the disk is full.", [](SmallDisk&) { FillTheDisk(); }},
    {"ReadOnlyFolder", "The page compgam.tn7 could not be saved: the folder is read-only.",
     [](SmallDisk& disk) { ASSERT_TRUE(disk.MakeReadOnly()); }},
};

struct StoreFaultRun {
  StoreFault fault;
  bool mended;  // the disk takes every page again before the last page turn
};

class StoreFaultTest : public ::testing::TestWithParam<StoreFaultRun> {};

// A page that cannot be stored: told once in a box, the old file left whole, the colouring kept
// and shown when its page comes back, stored at the next store that the disk takes; the ending
// screen promises that the pictures are kept only when they are.
TEST_P(StoreFaultTest, ToldOnceAndTheColouringKeptUntilStored) {
  const StoreFault& fault = GetParam().fault;
  const bool bMended = GetParam().mended;
  WorkFolder folder;
  SmallDisk disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  WriteSyntheticPages();
  WriteBytes("printer.dta", Bytes{0, 0, 0, 0});
  const Bytes before = ReadBytes(kPageNames[0]);
  fault.make(disk);
  const auto filesBefore = Snapshot();

  int nNotKeptShown = -1, nKeptShown = -1;
  AppScript app;
  StartColoringScreen(app);
  ColourTopLeft(app);
  TurnTo(app, VK_DOWN, 1);
  app.Then([&] {
    EXPECT_EQ(CountBoxes(fault.text), 1);
    EXPECT_EQ(null_message_boxes().back().caption, "Tintamo");
    EXPECT_EQ(null_message_boxes().back().style, (unsigned)(MB_ICONEXCLAMATION | MB_OK));
    EXPECT_EQ(ReadBytes(kPageNames[0]), before);
    EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
  });
  TurnTo(app, VK_UP, 0);
  app.Then([] {
    EXPECT_EQ(lpDib[PixelOffset(5, 5)], 29) << "the colouring not stored is shown again";
    EXPECT_EQ(null_screen_pixel(PAGE_X + 5, PAGE_Y + 5), ColorRgb(29));
  });
  TurnTo(app, VK_DOWN, 1);
  app.Then([&] {
    EXPECT_EQ(CountBoxes(fault.text), 1) << "told once";
    if (bMended) { EXPECT_TRUE(disk.Mend()); }
  });
  TurnTo(app, VK_DOWN, 2);
  QuitAndReadTheEnding(app, &nNotKeptShown, &nKeptShown);
  app.Run();

  EXPECT_EQ(CountBoxes(fault.text), 1);
  Bytes page = ReadBytes(kPageNames[0]);
  if (bMended) {
    ASSERT_EQ(page.size(), kPage8FileSize);
    EXPECT_EQ(StoredPixel(page, 5, 5), 29);
    EXPECT_EQ(nKeptShown, 0);
    EXPECT_GT(nNotKeptShown, 0);
  } else {
    EXPECT_EQ(Snapshot(), filesBefore);
    EXPECT_EQ(nNotKeptShown, 0);
    EXPECT_GT(nKeptShown, 0);
  }
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Disks, StoreFaultTest,
                         ::testing::Values(StoreFaultRun{kStoreFaults[0], false}, StoreFaultRun{kStoreFaults[0], true},
                                           StoreFaultRun{kStoreFaults[1], false}, StoreFaultRun{kStoreFaults[1], true}),
                         [](const ::testing::TestParamInfo<StoreFaultRun>& info) {
                           return std::string(info.param.fault.what) + (info.param.mended ? "Mended" : "");
                         });

// Quit with a page that the full disk does not take: before anything is lost a box says why and
// that the colouring goes with the run, and offers to try again or to end without it. Retry after
// room is made stores the page and the ending says it is kept; ending anyway says it is not.
struct QuitUnstoredCase {
  const char* what;
  bool bToldAtTurn;           // the page was left by a page turn, whose box told the full disk first
  std::vector<int> answers;   // the answers to the boxes at the end, in order
  bool bMendAtFirstBox;       // room is made while the first of them is up
  bool bStored;
};
const QuitUnstoredCase kQuitUnstored[] = {
    {"RetryAfterRoomIsMade", false, {IDRETRY}, true, true},
    {"RetryStillFullThenEndAnyway", false, {IDRETRY, IDCANCEL}, false, false},
    {"EndAnyway", false, {IDCANCEL}, false, false},
    {"KeptSinceATurnRetryAfterRoomIsMade", true, {IDRETRY}, true, true},
    {"KeptSinceATurnEndAnyway", true, {IDCANCEL}, false, false},
};

void PrintTo(const QuitUnstoredCase& c, std::ostream* os) { *os << c.what; }

// The synthetic pages on a disk filled to its last byte.
class QuitOnFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    WriteSyntheticPages();
    before = ReadBytes(kPageNames[0]);
    FillTheDisk();
  }
  WorkFolder folder;
  SmallDisk disk{folder.Path()};
  Bytes before;
};

class QuitUnstoredTest : public QuitOnFullDiskTest, public ::testing::WithParamInterface<QuitUnstoredCase> {};

TEST_P(QuitUnstoredTest, ABoxOffersToTryAgainBeforeTheColouringIsLost) {
  const QuitUnstoredCase& c = GetParam();
  const std::string kAtEnd = std::string(kStoreFaults[0].text) +
                             "\n\nIf Tintamo ends now, its colouring will be lost. Put this right and try again, or end "
                             "without it.";

  bool bMended = false;
  int nNotKeptShown = -1, nKeptShown = -1;
  size_t nBoxesBeforeQuit = 0;
  AppScript app;
  StartColoringScreen(app);
  ColourTopLeft(app);
  if (c.bToldAtTurn) TurnTo(app, VK_DOWN, 1);
  app.Then([&] {
    nBoxesBeforeQuit = null_message_boxes().size();
    for (int nAnswer : c.answers) null_answer_next_box(nAnswer);
    null_set_box_hook([&] {
      if (c.bMendAtFirstBox && !bMended) bMended = disk.Mend();
    });
  });
  QuitAndReadTheEnding(app, &nNotKeptShown, &nKeptShown);
  app.Run();
  null_set_box_hook(nullptr);

  EXPECT_EQ(nBoxesBeforeQuit, c.bToldAtTurn ? 1u : 0u);
  ASSERT_EQ(null_message_boxes().size(), nBoxesBeforeQuit + c.answers.size());
  for (size_t i = nBoxesBeforeQuit; i < null_message_boxes().size(); i++) {
    const NullMessageBox& box = null_message_boxes()[i];
    EXPECT_EQ(box.text, kAtEnd);
    EXPECT_EQ(box.caption, "Tintamo");
    EXPECT_EQ(box.style, (unsigned)(MB_ICONEXCLAMATION | MB_RETRYCANCEL));
  }
  EXPECT_EQ(bMended, c.bMendAtFirstBox);
  Bytes page = ReadBytes(kPageNames[0]);
  if (c.bStored) {
    ASSERT_EQ(page.size(), kPage8FileSize);
    EXPECT_EQ(StoredPixel(page, 5, 5), 29);
    EXPECT_EQ(nKeptShown, 0);
    EXPECT_GT(nNotKeptShown, 0);
  } else {
    EXPECT_EQ(page, before);
    EXPECT_EQ(nNotKeptShown, 0);
    EXPECT_GT(nKeptShown, 0);
  }
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Answers, QuitUnstoredTest, ::testing::ValuesIn(kQuitUnstored),
                         [](const ::testing::TestParamInfo<QuitUnstoredCase>& info) { return info.param.what; });

// The session ends while that box is up: the pages are stored as far as the disk takes them and
// the run ends there, with no other box.
TEST_F(QuitOnFullDiskTest, SessionEndWhileTheBoxIsUpEndsTheRunOnce) {
  AppScript app;
  StartColoringScreen(app);
  ColourTopLeft(app).Then([] {
    null_show_boxes(true);
    PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0);
  });
  app.WaitUntil([] { return !null_message_boxes().empty(); }).Then([] { raise(SIGTERM); });
  app.Run();
  null_show_boxes(false);

  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].style, (unsigned)(MB_ICONEXCLAMATION | MB_RETRYCANCEL));
  EXPECT_FALSE(IsWindow(hWndMain));
  EXPECT_EQ(ReadBytes(kPageNames[0]), before);
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

// A store refused again after stores have worked is told again: the child hears of each time
// the colouring stops being kept.
TEST(FaultTableTest, RefusedAgainAfterHavingWorkedIsToldAgain) {
  WorkFolder folder;
  SmallDisk disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  WriteSyntheticPages();
  const std::string path = folder.Path();
  const char kReadOnly[] = "The page compgam.tn7 could not be saved: the folder is read-only.";
  const char kReadOnly2[] = "The page dollhous.tn7 could not be saved: the folder is read-only.";
  int nToldFirst = -1;
  AppScript app;
  StartColoringScreen(app).Then([&] { ASSERT_TRUE(disk.MakeReadOnly()); });
  ColourTopLeft(app);
  TurnTo(app, VK_DOWN, 1);
  app.Then([&] {
    nToldFirst = CountBoxes(kReadOnly);
    ASSERT_TRUE(disk.Mend());
  });
  ColourTopLeft(app);
  TurnTo(app, VK_DOWN, 2);  // stores page 1 and the kept page 0
  TurnTo(app, VK_UP, 1);
  app.Then([&] { ASSERT_EQ(mount("tmpfs", path.c_str(), NULL, MS_REMOUNT | MS_RDONLY, "size=4m"), 0); });
  app.Then([] { null_click(PAGE_X + 5, PAGE_Y + 40); })
      .WaitUntil([] { return lpDib[PixelOffset(5, 40)] != COLOR_BLANK && IsWindowEnabled(hWndMain); });
  TurnTo(app, VK_UP, 0);
  app.Run();

  EXPECT_EQ(nToldFirst, 1);
  EXPECT_EQ(CountBoxes(kReadOnly) + CountBoxes(kReadOnly2), 2) << "told again";
  EXPECT_EQ(CountBoxes(kReadOnly2), 1);
}

// A page file that another program holds open cannot be replaced: the box says so (not a
// read-only folder), the colouring is kept, and it is stored once the file is let go.
TEST(FaultTableTest, PageHeldOpenIsToldAsInUseAndStoredOnceLetGo) {
  WorkFolder folder;
  WriteSyntheticPages();
  const Bytes before = ReadBytes(kPageNames[0]);
  HANDLE hHeld = INVALID_HANDLE_VALUE;
  Bytes whileHeld;
  AppScript app;
  StartColoringScreen(app).Then([&] {
    hHeld = CreateFileA(kPageNames[0], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  });
  ColourTopLeft(app);
  TurnTo(app, VK_DOWN, 1);
  app.Then([&] {
    whileHeld = ReadBytes(kPageNames[0]);
    CloseHandle(hHeld);
    PostMessageA(hWndMain, WM_COMMAND, IDC_QUIT, 0);
  })
      .WaitUntil([] { return bBusy != 0; })
      .Then([] { null_key_press(VK_RETURN, '\r'); });
  app.Run();

  ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, "The page compgam.tn7 could not be saved: another program is using it.");
  EXPECT_EQ(whileHeld, before);
  Bytes page = ReadBytes(kPageNames[0]);
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(StoredPixel(page, 5, 5), 29);
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

// The session ends while a box of a page turn or of the first page is up (the page left could
// not be stored, or the next one cannot be read): the pages are stored as far as the disk takes
// them and the run ends there, with no other box and without the turn going on under the window
// that is gone.
struct TurnBoxCase {
  const char* what;
  void (*make)(SmallDisk& disk);
  std::string text;
  bool bAtStart;     // the box comes on entering the coloring screen, before any fill
  bool bFillStored;  // else page 0 stays as it was
};
const TurnBoxCase kTurnBoxes[] = {
    {"FullDisk", [](SmallDisk&) { FillTheDisk(); }, kStoreFaults[0].text, false, false},
    {"NextPageMissing", [](SmallDisk&) { ASSERT_EQ(unlink(kPageNames[1]), 0); }, MissingText(kPageNames[1]), false, true},
    {"FirstPageMissing", [](SmallDisk&) { ASSERT_EQ(unlink(kPageNames[0]), 0); }, MissingText(kPageNames[0]), true, false},
};
struct SessionEnd {
  const char* what;
  void (*end)();
};
const SessionEnd kSessionEnds[] = {
    {"Sigterm", [] { raise(SIGTERM); }},
    {"WindowsLogoff", [] {
       if (SendMessageA(hWndMain, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF))
         SendMessageA(hWndMain, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
     }},
};

void PrintTo(const TurnBoxCase& c, std::ostream* os) { *os << c.what; }
void PrintTo(const SessionEnd& c, std::ostream* os) { *os << c.what; }

class SessionEndUnderTurnBoxTest : public ::testing::TestWithParam<std::tuple<TurnBoxCase, SessionEnd>> {};

TEST_P(SessionEndUnderTurnBoxTest, StoresAndEndsTheRunOnce) {
  const TurnBoxCase& box = std::get<0>(GetParam());
  WorkFolder folder;
  SmallDisk disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  WriteSyntheticPages();
  box.make(disk);
  const Bytes before = ReadBytes(kPageNames[0]);

  AppScript app;
  if (box.bAtStart) {
    app.WaitUntil([] { return nScreenState == SCREEN_INTRO; }).Then([] {
      null_show_boxes(true);
      null_key_press(VK_RETURN, '\r');
    });
  } else {
    StartColoringScreen(app);
    ColourTopLeft(app).Then([] {
      null_show_boxes(true);
      null_key_press(VK_DOWN);
    });
  }
  app.WaitUntil([] { return !null_message_boxes().empty(); })
      .Then([] { std::get<1>(GetParam()).end(); });
  app.Run();
  null_show_boxes(false);

  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, box.text);
  EXPECT_FALSE(IsWindow(hWndMain));
  if (box.bFillStored)
    EXPECT_EQ(StoredPixel(ReadBytes(kPageNames[0]), 5, 5), 29);
  else
    EXPECT_EQ(ReadBytes(kPageNames[0]), before);
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Ends, SessionEndUnderTurnBoxTest,
                         ::testing::Combine(::testing::ValuesIn(kTurnBoxes), ::testing::ValuesIn(kSessionEnds)),
                         [](const ::testing::TestParamInfo<std::tuple<TurnBoxCase, SessionEnd>>& info) {
                           return std::string(std::get<0>(info.param).what) + std::get<1>(info.param).what;
                         });

// A read-only working folder: a missing "printer.dta" is neither created nor reported.
TEST(FaultTableTest, ReadOnlyFolderCreatesNoPrinterFile) {
  WorkFolder folder;
  SmallDisk disk(folder.Path());
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  WriteSyntheticPages();
  ASSERT_TRUE(disk.MakeReadOnly());
  AppScript app;
  StartColoringScreen(app);
  app.Run();
  EXPECT_FALSE(FileExists("printer.dta"));
  EXPECT_TRUE(null_message_boxes().empty());
}

TEST(FaultTableTest, PrinterFileThatIsAFolderIsLeftAlone) {
  WorkFolder folder;
  WriteSyntheticPages();
  ASSERT_EQ(mkdir("printer.dta", 0755), 0);
  int nOption = -1;
  AppScript app;
  StartColoringScreen(app).Then([&] { nOption = nPrintOption; });
  app.Run();

  EXPECT_EQ(nOption, 0);
  EXPECT_TRUE(std::filesystem::is_directory("printer.dta"));
  EXPECT_TRUE(null_message_boxes().empty());
  EXPECT_EQ(StoredPixel(ReadBytes(kPageNames[0]), 5, 5), SyntheticColor(0, 5, 5));
}

// A FIFO where a file should be: the run neither waits for its other end nor replaces it, and
// says what it says for a file it cannot read (the page's missing-file box, nothing for
// "printer.dta", the player's log line for the song).
struct FifoCase {
  const char* name;
  int nFirstPage;           // the page shown once colouring starts
  const char* box;          // the one box shown, or null
  const char* logLine;      // a line the log must hold, or null
};
const FifoCase kFifo[] = {
    {"compgam.tn7", 1, "The file compgam.tn7 is missing.", nullptr},
    {"printer.dta", 0, nullptr, nullptr},
    {"kroma7.mid", 0, nullptr, "LoadMidiFile reports: File cannot be loaded for reading."},
};

void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

class FifoFaultTest : public ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoFaultTest, IsTakenAsAnUnreadableFile) {
  const FifoCase& c = GetParam();
  WorkFolder folder;
  WriteSyntheticPages();
  unlink(c.name);
  ASSERT_EQ(mkfifo(c.name, 0644), 0);
  setenv("TINTAMO_LOG", "1", 1);
  alarm(60);  // an open that waits for the FIFO's writer would hang the run for good

  int nOption = -1, nPage = -1;
  AppScript app;
  StartColoringScreen(app).Then([&] { nOption = nPrintOption, nPage = nCurrentPage; });
  ColourTopLeft(app);
  app.Run();
  alarm(0);
  unsetenv("TINTAMO_LOG");

  EXPECT_EQ(nPage, c.nFirstPage);
  EXPECT_EQ(nOption, 0);
  if (c.box) {
    ASSERT_EQ(null_message_boxes().size(), 1u);
    EXPECT_EQ(null_message_boxes()[0].text, c.box);
  } else {
    EXPECT_TRUE(null_message_boxes().empty());
  }
  if (c.logLine) { EXPECT_NE(LogText().find(c.logLine), std::string::npos) << LogText(); }
  struct stat st;
  ASSERT_EQ(lstat(c.name, &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
  EXPECT_EQ(StoredPixel(ReadBytes(kPageNames[c.nFirstPage]), 5, 5), 29);
}

INSTANTIATE_TEST_SUITE_P(Fifo, FifoFaultTest, ::testing::ValuesIn(kFifo),
                         [](const ::testing::TestParamInfo<FifoCase>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

// Without sound, or with a damaged song, the run goes on silent: the colouring is still stored.
struct SoundCase {
  const char* what;
  bool bDevice, bSynth, bDamagedSong;
  const char* logLine;  // a line the log must hold
};
const SoundCase kSound[] = {
    {"NoAudioDevice", false, false, false, "The default MIDI output device cannot be opened at this time."},
    {"NoSoundfont", true, false, false, "The default MIDI output device cannot be opened at this time."},
    {"DamagedSong", true, true, true, "LoadMidiFile reports: Error encountered in file: Track 0 Offset 3: "
                                      "Message second data byte problem."},
};

void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.what; }

class SoundFaultTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFaultTest, RunGoesOnSilently) {
  const SoundCase& c = GetParam();
  WorkFolder folder;
  WriteSyntheticPages();
  if (c.bDamagedSong)
    WriteBytes("kroma7.mid", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 0x90, 0x3C});
  else
    std::filesystem::copy_file(PlayDir() + "/kroma7.mid", "kroma7.mid");
  null_audio_set_device(c.bDevice);
  null_audio_set_synth(c.bSynth);
  setenv("TINTAMO_LOG", "1", 1);

  AppScript app;
  StartColoringScreen(app);
  ColourTopLeft(app);
  app.Run();
  unsetenv("TINTAMO_LOG");

  int nNotes = 0;
  for (const NullMidiEvent& e : null_audio_midi()) nNotes += e.kind == NullMidi::Short && (e.dwMsg & 0xF0) == 0x90;
  EXPECT_EQ(nNotes, 0);
  if (!c.bDevice) { EXPECT_TRUE(null_audio_effects().empty()); }
  EXPECT_NE(LogText().find(c.logLine), std::string::npos) << LogText();
  EXPECT_EQ(StoredPixel(ReadBytes(kPageNames[0]), 5, 5), 29);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundFaultTest, ::testing::ValuesIn(kSound),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.what); });

// SIGTERM on the coloring screen ends the run like a close: the colouring is stored, exit 0.
TEST(FaultTableTest, TerminationSignalStoresThePage) {
  WorkFolder folder;
  WriteSyntheticPages();
  AppScript app;
  StartColoringScreen(app);
  ColourTopLeft(app).Then([] { raise(SIGTERM); });
  app.Run();

  Bytes page = ReadBytes(kPageNames[0]);
  ASSERT_EQ(page.size(), kPage8FileSize);
  EXPECT_EQ(StoredPixel(page, 5, 5), 29);
  EXPECT_FALSE(FileExists(std::string(kPageNames[0]) + ".tmp"));
}

}  // namespace
