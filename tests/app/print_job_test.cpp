// The Print command on the headless printers: the page on the sheet for each method, the chooser,
// cancelling, PDF files, clicks made while printing, and a print server that goes away.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <commdlg.h>

#include <filesystem>
#include <fstream>

#include "child_process.h"
#include "coloring_screen.h"
#include "drv/null/null_print.h"
#include "pages/PageTurn.h"
#include "print/Print.h"
#include "print/PrintOptions.h"
#include "shown_windows.h"

namespace {

const char kQueue[] = "Classroom";
const char kOtherQueue[] = "Hall";

uint32_t Rgb(int nColor) {
  const RGBQUAD& c = bmiDib.bmiColors[nColor];
  return (uint32_t)c.rgbRed << 16 | (uint32_t)c.rgbGreen << 8 | c.rgbBlue;
}

// Where the framed picture lies on the sheet, in printer pixels; nScale: printer pixels per page
// pixel in Alternate 2, else 0.
struct Placed {
  int x, y, nWidth, nHeight, nScale;
};

// The printer pixel showing page pixel (px, py), for the layout of the method: the page stands
// upright (its top edge on the left, its right end at the top) inside its frame.
POINT SheetPoint(int nMethod, const Placed& l, int px, int py) {
  int u = py, v = kPageWidth - 1 - px;
  if (nMethod == PRINT_ALTERNATE2) return {l.x + l.nScale * (u + 3) + l.nScale / 2, l.y + l.nScale * (v + 3) + l.nScale / 2};
  int frame = nMethod == PRINT_DEFAULT ? 4 : 3;
  int w = kPageHeight + 2 * frame, h = kPageWidth + 2 * frame;
  return {l.x + (int)((u + frame + 0.5) * l.nWidth / w), l.y + (int)((v + frame + 0.5) * l.nHeight / h)};
}

// The smallest rectangle holding every pixel that is not white.
RECT InkBounds(const NullPrintJob& job) {
  RECT r = {job.paper.printable_width, job.paper.printable_height, 0, 0};
  for (int y = 0; y < job.paper.printable_height; y++)
    for (int x = 0; x < job.paper.printable_width; x++)
      if ((job.Pixel(x, y) & 0xffffff) != 0xffffff) {
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
  return r;
}

void OneQueue(const DrvPaper& paper) { null_print_set_queues({{kQueue, paper}}); }

struct SheetCase {
  const char* what;
  int nMethod;
  DrvPaper paper;
  Placed placed;  // worked out by hand from the sheet's printable size, below
};

// The page is 660 x 460 and stands upright: the picture is 460 (+ frame) wide, 660 (+ frame) high.
// Default and Alternate 1: 3/4 of the printable height, (yPage / 4) * 3, at y = (yPage - nHeight) / 2;
// the width keeps the framed page's proportion, (460 + 2f) * nHeight / (660 + 2f) truncated, with a
// frame f of 4 (Default) or 3 (Alternate 1), at x = (xPage - nWidth) / 2.
//   2400 x 3200: nHeight 800 * 3 = 2400, y 800 / 2 = 400;
//     Default 468 * 2400 / 668 = 1681.4, x 719 / 2 -> 359; Alternate 1 466 * 2400 / 666 = 1679.3, x 721 / 2 -> 360.
//   2550 x 3300: nHeight 825 * 3 = 2475, y 825 / 2 -> 412;
//     Default 468 * 2475 / 668 = 1733.98, x 817 / 2 -> 408; Alternate 1 466 * 2475 / 666 = 1731.8, x 819 / 2 -> 409.
// Alternate 2: whole printer pixels per page pixel, 90% of the height over the framed page's 666:
// 2880 / 666 = 4.3 and 2970 / 666 = 4.5, so 4 on both sheets; the picture is 4 * 466 = 1864 wide and
// 4 * 666 = 2664 high, centred: (2400 - 1864) / 2 = 268, (3200 - 2664) / 2 = 268 on the first sheet,
// (2550 - 1864) / 2 = 343, (3300 - 2664) / 2 = 318 on the second.
const SheetCase kSheetCases[] = {
    // printable 2400 x 3200
    {"DefaultLetter", PRINT_DEFAULT, null_paper(300, 2500, 3300, 50), {359, 400, 1681, 2400, 0}},
    {"Alternate1Letter", PRINT_ALTERNATE1, null_paper(300, 2500, 3300, 50), {360, 400, 1679, 2400, 0}},
    {"Alternate2Letter", PRINT_ALTERNATE2, null_paper(300, 2500, 3300, 50), {268, 268, 1864, 2664, 4}},
    // printable 2550 x 3300
    {"DefaultLarger", PRINT_DEFAULT, null_paper(300, 2650, 3400, 50), {408, 412, 1733, 2475, 0}},
    {"Alternate1Larger", PRINT_ALTERNATE1, null_paper(300, 2650, 3400, 50), {409, 412, 1731, 2475, 0}},
    {"Alternate2Larger", PRINT_ALTERNATE2, null_paper(300, 2650, 3400, 50), {343, 318, 1864, 2664, 4}},
    // Any other number prints as Alternate 1.
    {"OtherNumberAsAlternate1", 7, null_paper(300, 2500, 3300, 50), {360, 400, 1679, 2400, 0}},
};

class PrintSheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(PrintSheetTest, EachMethodPutsTheTurnedFramedPageOnTheSheet) {
  const SheetCase& c = GetParam();
  WorkFolder folder;
  WriteLayoutPages(1);
  OneQueue(c.paper);
  int nResult = -1;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&] {
    nPrintOption = c.nMethod;
    null_print_choose(0);
    nResult = PrintPage(hInst, hWndMain);
  });
  app.Run();
  EXPECT_EQ(nResult, 0);
  EXPECT_EQ(bBusy, 0);
  std::vector<NullPrintJob> jobs = null_print_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  const NullPrintJob& job = jobs[0];
  EXPECT_EQ(job.queue, kQueue);
  EXPECT_EQ(job.title, "Tintamo: Printing");
  int nMethod = c.nMethod == 7 ? PRINT_ALTERNATE1 : c.nMethod;
  const Placed& l = c.placed;
  RECT ink = InkBounds(job);
  EXPECT_NEAR(ink.left, l.x, 2);
  EXPECT_NEAR(ink.top, l.y, 2);
  EXPECT_NEAR(ink.right, l.x + l.nWidth, 2);
  EXPECT_NEAR(ink.bottom, l.y + l.nHeight, 2);
  // Portrait: taller than wide; the frame on all four sides: the outline's colour number
  // in the Default method's bitmap, the black brush in the Alternate methods' bands.
  uint32_t frame = nMethod == PRINT_DEFAULT ? Rgb(0) : 0;
  EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left);
  int yMid = (ink.top + ink.bottom) / 2, xMid = (ink.left + ink.right) / 2;
  for (POINT p : {POINT{ink.left + 1, yMid}, POINT{ink.right - 2, yMid}, POINT{xMid, ink.top + 1},
                  POINT{xMid, ink.bottom - 2}})
    EXPECT_EQ(job.Pixel(p.x, p.y), frame) << p.x << "," << p.y;
  // The frame is as thick on every side (4 page pixels in the Default method, 3 in the
  // Alternate ones): beside blank page pixels at the edges, frame inside, blank outside.
  int nFrame = nMethod == PRINT_DEFAULT ? 4 : 3;
  double xScale = nMethod == PRINT_ALTERNATE2 ? l.nScale : (double)l.nWidth / (kPageHeight + 2 * nFrame);
  double yScale = nMethod == PRINT_ALTERNATE2 ? l.nScale : (double)l.nHeight / (kPageWidth + 2 * nFrame);
  int fx = (int)(nFrame * xScale), fy = (int)(nFrame * yScale);
  POINT left = SheetPoint(nMethod, l, 24, 0), right = SheetPoint(nMethod, l, 630, kPageHeight - 1);
  POINT top = SheetPoint(nMethod, l, kPageWidth - 1, 430), bottom = SheetPoint(nMethod, l, 0, 25);
  struct Edge {
    const char* side;
    POINT inFrame, onPage;
  } const kEdges[] = {
      {"left", {ink.left + fx - 2, left.y}, {ink.left + fx + 2, left.y}},
      {"right", {ink.right - fx + 1, right.y}, {ink.right - fx - 3, right.y}},
      {"top", {top.x, ink.top + fy - 2}, {top.x, ink.top + fy + 2}},
      {"bottom", {bottom.x, ink.bottom - fy + 1}, {bottom.x, ink.bottom - fy - 3}},
  };
  for (const Edge& e : kEdges) {
    EXPECT_EQ(job.Pixel(e.inFrame.x, e.inFrame.y), frame) << e.side << " frame too thin";
    EXPECT_EQ(job.Pixel(e.onPage.x, e.onPage.y) & 0xffffff, Rgb(56)) << e.side << " frame too thick";
  }
  // The stripe keeps its colour, blank areas print as colour 56 (white in the program's palette); each probe from the middle of an area.
  struct Probe {
    Area area;
    uint32_t rgb;
  } const kProbes[] = {{kStripe, Rgb(7)}, {kFilled, Rgb(29)}, {{130, 150, 190, 190}, Rgb(56)},
                       {kOther, Rgb(56)}, {kCorner, Rgb(56)}, {kSmall, Rgb(56)}};
  for (const Probe& probe : kProbes) {
    POINT s = SheetPoint(nMethod, l, (probe.area.left + probe.area.right) / 2, (probe.area.top + probe.area.bottom) / 2);
    EXPECT_EQ(job.Pixel(s.x, s.y) & 0xffffff, probe.rgb) << "area at " << probe.area.left << "," << probe.area.top;
  }
  // The top right corner of the page (outline) lands at the top left of the picture.
  POINT corner = SheetPoint(nMethod, l, kPageWidth - 1, 0);
  EXPECT_EQ(job.Pixel(corner.x, corner.y), Rgb(0));
  EXPECT_LT(corner.x - ink.left, ink.right - corner.x);
  EXPECT_LT(corner.y - ink.top, ink.bottom - corner.y);
}

INSTANTIATE_TEST_SUITE_P(Sheets, PrintSheetTest, ::testing::ValuesIn(kSheetCases),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.what); });

TEST(PrintJobTest, CancelPrintsNothingAndLeavesTheProgramAsItWas) {
  WorkFolder folder;
  WriteLayoutPages(1);
  OneQueue(null_paper(300, 2480, 3508, 50));
  int nResult = -1;
  AppScript app;
  StartColoringScreen(app);
  app.Then([&] {
    null_print_choose(-1);
    nResult = PrintPage(hInst, hWndMain);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(bBusy, 0);
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
  });
  app.Run();
  EXPECT_EQ(nResult, 1);
  EXPECT_TRUE(null_print_jobs().empty());
  ASSERT_EQ(null_print_choosers().size(), 1u);
  EXPECT_EQ(null_print_choosers()[0], (std::vector<std::string>{kQueue, "PDF file"}));
}

TEST(PrintJobTest, AClickWhilePrintingStartsNoFill) {
  WorkFolder folder;
  WriteLayoutPages(1);
  OneQueue(null_paper(300, 2480, 3508, 50));
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    null_print_choose([](const std::vector<std::string>&) {
      null_click(kLarge.Centre().x, kLarge.Centre().y);  // reaches the program while the page is sent
      return 0;
    });
    PrintPage(hInst, hWndMain);
  });
  int nTicks = 0;
  app.WaitUntil([&] { return ++nTicks == 20; });
  app.Then([] {
    EXPECT_EQ(CountInArea(kLarge, COLOR_BLANK), kLarge.Pixels() - CountInArea(kStripe, 7));
    EXPECT_TRUE(IsWindowEnabled(hWndMain));
    EXPECT_EQ(bBusy, 0);
    null_click(kLarge.Centre().x, kLarge.Centre().y);  // the same click afterwards does fill
  });
  app.WaitUntil([] { return CountInArea(kLarge, COLOR_BLANK) == 0; });
  app.Run();
  EXPECT_EQ(null_print_jobs().size(), 1u);
}

bool FileStartsWith(const std::string& path, const std::string& prefix) {
  std::ifstream in(path, std::ios::binary);
  std::string head(prefix.size(), '\0');
  return in.read(&head[0], head.size()) && head == prefix;
}

// The title in a PDF file's document information, in UTF-8: a literal string, or a hex string
// of UTF-16 (big-endian, after its byte order mark) for text beyond ASCII.
std::string PdfTitle(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = pdf.find("/Title ");
  if (at == std::string::npos) return "(no title)";
  at += 7;
  std::string title;
  if (pdf[at] == '(') {
    for (size_t i = at + 1; i < pdf.size() && pdf[i] != ')'; i++) title += pdf[i] == '\\' ? pdf[++i] : pdf[i];
    return title;
  }
  size_t end = pdf.find('>', at);
  std::string hex = pdf.substr(at + 1, end - at - 1);
  for (size_t i = 4; i + 4 <= hex.size(); i += 4) {  // past FEFF
    unsigned u = (unsigned)std::stoul(hex.substr(i, 4), nullptr, 16);
    if (u < 0x80) title += (char)u;
    else if (u < 0x800) title += {(char)(0xC0 | u >> 6), (char)(0x80 | (u & 0x3F))};
    else title += {(char)(0xE0 | u >> 12), (char)(0x80 | ((u >> 6) & 0x3F)), (char)(0x80 | (u & 0x3F))};
  }
  return title;
}

// The harness makes the working folder the documents folder.
TEST(PrintJobTest, PdfFilesAreNamedForThePageTakeTheNextFreeNumberAndKeepEarlierPrints) {
  WorkFolder folder;
  WriteLayoutPages(1);
  std::ofstream(folder.File("Tintamo - Computer Game.pdf")) << "an earlier print";
  AppScript app;
  StartColoringScreen(app);
  app.Then([] {
    for (int i = 0; i < 2; i++) {
      null_print_choose(0);  // no print server: the PDF file is the only entry
      EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
    }
  });
  app.Run();
  EXPECT_EQ(null_print_choosers()[0], std::vector<std::string>{"PDF file"});
  std::ifstream earlier(folder.File("Tintamo - Computer Game.pdf"));
  std::string text((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "an earlier print");
  EXPECT_TRUE(FileStartsWith(folder.File("Tintamo - Computer Game (2).pdf"), "%PDF-"));
  EXPECT_EQ(PdfTitle(folder.File("Tintamo - Computer Game (2).pdf")), "Tintamo: Printing");
  EXPECT_TRUE(FileStartsWith(folder.File("Tintamo - Computer Game (3).pdf"), "%PDF-"));
  struct stat st;
  EXPECT_NE(stat(folder.File("Tintamo - Computer Game (4).pdf").c_str(), &st), 0);
  EXPECT_NE(stat(folder.File("Tintamo print 1.pdf").c_str(), &st), 0);
  EXPECT_TRUE(null_print_jobs().empty());
  // Where the picture went is said once a run.
  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text,
            "The picture is in your Documents folder:\n" + folder.File("Tintamo - Computer Game (2).pdf"));
  EXPECT_EQ(null_message_boxes()[0].caption, "Tintamo");
}

// A page turn first: the name is the title the strip shows, a page's own title where its title
// file has one, with the letters a file name may not hold (or that make a path) as '_'.
struct PdfTitleCase {
  const char* what;
  const char* titleFile;  // the bytes of farmset.tn7.title, or null for none
  const char* file;       // the PDF's name on disk (UTF-8)
};
const PdfTitleCase kPdfTitleCases[] = {
    {"BandTitle", nullptr, "Tintamo - Farm Set.pdf"},
    {"OwnTitle", "Fish\n", "Tintamo - Fish.pdf"},
    {"OwnTitleLatin1", "\xEF\xBB\xBF  F\xC3\xAAte de la mer\r\n", "Tintamo - F\u00eate de la mer.pdf"},
    {"OwnTitleAPath", "../../x", "Tintamo - .._.._x.pdf"},
    {"OwnTitleRefusedLetters", "a/b:c*?\"<>|\\d", "Tintamo - a_b_c_______d.pdf"},
    {"OwnTitleDot", ".", "Tintamo - ..pdf"},
    // In the English program's code page: French oe is in it, Polish z with a dot and l with a stroke are not.
    {"OwnTitleOe", "\xC5\x92uf\n", "Tintamo - \u0152uf.pdf"},
    {"OwnTitlePolish", "\xC5\xBB\xC3\xB3\xC5\x82w\n", "Tintamo - _\u00f3_w.pdf"},
};

void PrintTo(const PdfTitleCase& c, std::ostream* os) { *os << c.what; }

class PdfTitleTest : public testing::TestWithParam<PdfTitleCase> {};

TEST_P(PdfTitleTest, APdfFileIsNamedForTheTitleOfThePageShown) {
  const PdfTitleCase& c = GetParam();
  WorkFolder folder;
  WriteLayoutPages(1);
  if (c.titleFile) std::ofstream(folder.File("farmset.tn7.title"), std::ios::binary) << c.titleFile;
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0); })
      .WaitUntil([] { return nCurrentPage == 1; })
      .Then([] {
        PostMessageA(hWndMain, WM_COMMAND, IDC_DOWN, 0);
      })
      .WaitUntil([] { return nCurrentPage == 2; })
      .Then([] {
        null_print_choose(0);
        EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
      });
  app.Run();
  EXPECT_TRUE(FileStartsWith(folder.File(c.file), "%PDF-"));
  int nFiles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
    nFiles += entry.path().extension() == ".pdf";
  EXPECT_EQ(nFiles, 1) << "one PDF, in the folder itself";
}

INSTANTIATE_TEST_SUITE_P(Titles, PdfTitleTest, testing::ValuesIn(kPdfTitleCases),
                         [](const testing::TestParamInfo<PdfTitleCase>& info) { return info.param.what; });

// In another language the file takes the translated title: its letters outside ASCII come out
// of the ANSI code page as UTF-8 in the file's name, and the box reads the translation.
struct PdfLanguageCase {
  const char* locale;
  int nPagesBack;      // Up presses from the first page
  const char* file;    // the file's name on disk (UTF-8)
  const char* ansi;    // the same name as the program holds it
  const char* box;     // the box's first line, ANSI
  const char* title;   // the document's name, the PDF file's title (UTF-8)
};

const PdfLanguageCase kPdfLanguageCases[] = {
    {"fr_FR.UTF-8", 0, "Tintamo - Jeu vid\u00e9o.pdf", "Tintamo - Jeu vid\xe9o.pdf",
     "Le coloriage est dans le dossier Documents :", "Tintamo : Impression"},
    {"es_ES.UTF-8", 1, "Tintamo - Jugueter\u00eda.pdf", "Tintamo - Jugueter\xed" "a.pdf",
     "El dibujo est\xe1 en la carpeta Documentos:", "Tintamo: Impresi\u00f3n"},
    {"pl_PL.UTF-8", 2, "Tintamo - Rowerek tr\u00f3jko\u0142owy.pdf", "Tintamo - Rowerek tr\xf3jko\xb3owy.pdf",
     "Obrazek jest w folderze Dokumenty:", "Tintamo: Drukowanie"},
};

void PrintTo(const PdfLanguageCase& c, std::ostream* os) { *os << c.locale; }

class PdfLanguageTest : public testing::TestWithParam<PdfLanguageCase> {};

TEST_P(PdfLanguageTest, APdfFileTakesTheTranslatedTitle) {
  const PdfLanguageCase& c = GetParam();
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  setenv("LANG", c.locale, 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  for (int n = 1; n <= c.nPagesBack; n++)
    app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_UP, 0); }).WaitUntil([n] { return nCurrentPage == 6 - n; });
  app.Then([] {
    null_print_choose(0);
    EXPECT_EQ(PrintPage(hInst, hWndMain), 0);
  });
  app.Run();
  EXPECT_TRUE(FileStartsWith(folder.File(c.file), "%PDF-"));
  EXPECT_EQ(PdfTitle(folder.File(c.file)), c.title);
  ASSERT_EQ(null_message_boxes().size(), 1u);
  EXPECT_EQ(null_message_boxes()[0].text, std::string(c.box) + "\n" + folder.File(c.ansi));
}

INSTANTIATE_TEST_SUITE_P(Languages, PdfLanguageTest, testing::ValuesIn(kPdfLanguageCases),
                         [](const testing::TestParamInfo<PdfLanguageCase>& info) {
                           return std::string(info.param.locale, 2);
                         });

// The chooser's PDF file entry reads in the interface language; the device stays "PDF file".
TEST(PrintJobTest, TheChoosersPdfFileEntryReadsInTheInterfaceLanguage) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  setenv("LANG", "fr_FR.UTF-8", 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0); });
  app.WaitUntil([] { return !shown_windows().empty() && shown_windows()[0].title == "Print"; });
  app.Then([] {
    std::vector<std::string> labels;
    for (int nId = 0; nId < 1000; nId++) {
      char text[64] = "";
      HWND control = GetDlgItem((HWND)shown_windows()[0].hwnd, nId);
      if (control && GetWindowTextA(control, text, sizeof text)) labels.push_back(text);
    }
    // in the order of their ids (Cancel is IDCANCEL); no print server: the PDF file is the only entry
    EXPECT_EQ(labels, (std::vector<std::string>{"Annuler", "Choisissez une imprimante", "Fichier PDF"}));
    null_key_press(VK_RETURN, '\r');
  });
  app.WaitUntil([] { return bBusy == 0; });
  app.Run();
  EXPECT_TRUE(FileStartsWith(folder.File("Tintamo - Jeu vid\u00e9o.pdf"), "%PDF-"));
}

// In every language of the program each text of the chooser fits its control, measured with the
// control's own font: the heading on as many lines as its static control wraps it to, a button's
// label on its one line. The English chooser keeps its one-line heading and its height.
class ChooserLanguageTest : public testing::TestWithParam<const char*> {};

TEST_P(ChooserLanguageTest, EveryTextFitsItsControl) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANGUAGE");
  setenv("LANG", GetParam(), 1);
  WorkFolder folder;
  WriteLayoutPages(1);
  OneQueue(null_paper(300, 2480, 3508, 50));
  AppScript app;
  StartColoringScreen(app);
  app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0); });
  app.WaitUntil([] { return !shown_windows().empty() && shown_windows()[0].title == "Print"; });
  app.Then([] {
    HWND chooser = (HWND)shown_windows()[0].hwnd;
    bool bEnglish = strcmp(GetParam(), "en_US.UTF-8") == 0;
    HDC hdc = CreateCompatibleDC(NULL);
    int nTexts = 0;
    for (int nId = 0; nId < 1000; nId++) {
      HWND control = GetDlgItem(chooser, nId);
      char text[256] = "";
      if (!control || !GetWindowTextA(control, text, sizeof text)) continue;
      bool bStatic = (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) != 0;
      RECT client;
      GetClientRect(control, &client);
      HFONT hFont = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
      ASSERT_TRUE(hFont) << text << ": no font of its own";
      HGDIOBJ hOld = SelectObject(hdc, hFont);
      RECT need = {0, 0, client.right, 0};
      DrawTextA(hdc, text, -1, &need, DT_CALCRECT | DT_NOPREFIX | (bStatic ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE));
      SelectObject(hdc, hOld);
      EXPECT_LE(need.right, client.right) << text << " is wider than its control";
      EXPECT_LE(need.bottom, client.bottom) << text << " is higher than its control";
      if (bEnglish && bStatic) { EXPECT_EQ(client.bottom, 36) << "the English heading"; }
      nTexts++;
    }
    DeleteDC(hdc);
    EXPECT_EQ(nTexts, 4);  // the heading, the queue, the PDF file, Cancel
    if (bEnglish) { EXPECT_EQ(shown_windows()[0].bottom - shown_windows()[0].top, 290); }
    null_key_press(VK_ESCAPE, 27);
  });
  app.WaitUntil([] { return bBusy == 0; });
  app.Run();
}

INSTANTIATE_TEST_SUITE_P(Languages, ChooserLanguageTest,
                         testing::Values("en_US.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8",
                                         "pt_PT.UTF-8", "nl_NL.UTF-8", "pl_PL.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param, 2); });

TEST(PrintJobTest, APrintServerThatGoesAwayPrintsNothingAndBreaksNothing) {
  struct Case {
    const char* name;
    bool bQueueGoneAtChoice;  // the queue vanishes while the chooser is open
    bool bSubmitFails;        // the server stops while the page is sent
    int nResult;
  } const kCases[] = {
      {"queue gone before the DC", true, false, 1},
      {"page refused", false, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChildProcess child = ChildProcess::Fork();
    if (child.IsChild()) {
      WorkFolder folder;
      WriteLayoutPages(1);
      OneQueue(null_paper(300, 2480, 3508, 50));
      null_print_fail_submit(c.bSubmitFails);
      int nResult = -1;
      AppScript app;
      StartColoringScreen(app);
      app.Then([&] {
        null_print_choose([&](const std::vector<std::string>&) {
          if (c.bQueueGoneAtChoice) null_print_set_queues({});
          return 0;
        });
        nResult = PrintPage(hInst, hWndMain);
        EXPECT_EQ(bBusy, 0);
        EXPECT_TRUE(IsWindowEnabled(hWndMain));
      });
      app.Run();
      EXPECT_EQ(nResult, c.nResult);
      EXPECT_TRUE(null_print_jobs().empty());
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

// The chooser itself, answered with the mouse and the keyboard.
TEST(PrintJobTest, TheChooserListsTheQueuesAndAnswersClicksEnterAndEsc) {
  struct Case {
    const char* name;
    std::function<void(const ShownWindow&)> answer;
    const char* queue;  // the queue printed on, NULL for none
  };
  // Each entry is a button labelled with its queue; the test finds it by its label.
  auto clickEntry = [](const ShownWindow& w, const char* label) {
    for (int nId = 0; nId < 1000; nId++) {
      HWND entry = GetDlgItem((HWND)w.hwnd, nId);
      char text[64] = "";
      if (!entry || !GetWindowTextA(entry, text, sizeof text) || strcmp(text, label) != 0) continue;
      RECT r;
      GetWindowRect(entry, &r);
      null_click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      return;
    }
    ADD_FAILURE() << "no entry labelled " << label;
  };
  const Case kCases[] = {
      {"Enter takes the default", [](const ShownWindow&) { null_key_press(VK_RETURN, '\r'); }, kQueue},
      {"click on the second", [&](const ShownWindow& w) { clickEntry(w, kOtherQueue); }, kOtherQueue},
      {"Tab then Enter", [](const ShownWindow&) { null_key_press(VK_TAB, '\t'); null_key_press(VK_RETURN, '\r'); }, kOtherQueue},
      {"Esc", [](const ShownWindow&) { null_key_press(VK_ESCAPE, 27); }, nullptr},
      {"click on Cancel", [&](const ShownWindow& w) { clickEntry(w, "Cancel"); }, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChildProcess child = ChildProcess::Fork();
    if (child.IsChild()) {
      WorkFolder folder;
      WriteLayoutPages(1);
      null_print_set_queues({{kQueue, null_paper(300, 2480, 3508, 50)}, {kOtherQueue, null_paper(300, 2480, 3508, 50)}});
      AppScript app;
      StartColoringScreen(app);
      app.Then([] { PostMessageA(hWndMain, WM_COMMAND, IDC_PRINT, 0); });
      app.WaitUntil([] { return !shown_windows().empty() && shown_windows()[0].title == "Print"; });
      app.Then([&] {
        ShownWindow w = shown_windows()[0];
        EXPECT_EQ(w.left + w.right, 800);  // centred on the screen
        EXPECT_EQ(w.top + w.bottom, 600);
        EXPECT_EQ(bBusy, 1);
        c.answer(w);
      });
      app.WaitUntil([] { return bBusy == 0; });
      app.Run();
      std::vector<NullPrintJob> jobs = null_print_jobs();
      if (c.queue) {
        EXPECT_EQ(jobs.size(), 1u);
        if (!jobs.empty()) { EXPECT_EQ(jobs[0].queue, c.queue); }
      } else {
        EXPECT_TRUE(jobs.empty());
        EXPECT_EQ(CommDlgExtendedError(), 0u);
      }
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = child.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

}  // namespace
