// The printer chooser: a friendly card over the program's screen, built from an in-memory
// template and run by the dialog manager. Each entry is an owner-drawn button that prints at one
// click; Enter takes the focused one (the first, the default printer, at the start), Esc cancels.
#include "comdlg32/chooser.h"

#include <algorithm>

namespace {

// Shows a modal list of choices and returns the index of the one taken. RunPrinterChooser puts the
// entries and two fonts where g_chooser points, has BuildTemplate write the dialog as an array of
// words, and hands both to the dialog manager, which calls ChooserProc until EndDialog. The same
// rectangle functions serve the template and PlaceControls, which sets the final pixel layout once
// the heading has been measured. Entry i carries the control id 100 + i, and that id leads back
// from drawing and clicks to the index.
const int kHeadingId = 99;
const int kEntryIdBase = 100;
const int kWidth = 440;
const int kMargin = 40;
const int kHeadingTop = 22, kHeadingHeight = 36;
const int kEntryHeight = 50, kEntryGap = 12;
const int kCancelWidth = 180;
// The dialog is centred on this fixed size; the real display size is not asked for.
const int kScreenWidth = 800, kScreenHeight = 600;

const COLORREF kBackground = RGB(255, 247, 222);
const COLORREF kEdge = RGB(60, 90, 170);
const COLORREF kText = RGB(40, 40, 70);
const COLORREF kEntryColors[] = {RGB(125, 200, 255), RGB(255, 205, 95), RGB(150, 220, 130), RGB(255, 165, 185)};
const COLORREF kCancelColor = RGB(225, 225, 230);

// The chooser's words in the interface language, as Windows' own dialogs come in its language.
struct ChooserWords {
  WORD primary;
  const char16_t* heading;
  const char16_t* cancel;
  const char16_t* pdfFile;  // the label of the PDF file's entry
};
const ChooserWords kWords[] = {
    {LANG_ENGLISH, u"Choose a printer", u"Cancel", u"PDF file"},
    {LANG_FRENCH, u"Choisissez une imprimante", u"Annuler", u"Fichier PDF"},
    {LANG_GERMAN, u"Drucker ausw\u00e4hlen", u"Abbrechen", u"PDF-Datei"},
    {LANG_SPANISH, u"Elija una impresora", u"Cancelar", u"Archivo PDF"},
    {LANG_ITALIAN, u"Scelga una stampante", u"Annulla", u"File PDF"},
    {LANG_PORTUGUESE, u"Escolha uma impressora", u"Cancelar", u"Ficheiro PDF"},
    {LANG_DUTCH, u"Kies een printer", u"Annuleren", u"PDF-bestand"},
    {LANG_POLISH, u"Wybierz drukark\u0119", u"Anuluj", u"Plik PDF"},
};

// Compares primary languages, so Austrian and Swiss German both find the German row. A language
// without a row gets the first one, so English must stay first.
const ChooserWords& Words() {
  for (const ChooserWords& w : kWords)
    if (w.primary == PRIMARYLANGID(GetThreadUILanguage())) return w;
  return kWords[0];
}

// Lives on RunPrinterChooser's stack for as long as the dialog runs. The controls use the fonts
// without owning them.
struct Chooser {
  std::vector<std::string> entries;
  HFONT hFont;
  HFONT hHeadingFont;
};
Chooser* g_chooser = nullptr;  // one modal chooser at a time

// Must add up the same parts as EntryRect and CancelRect. Six entries under a 36-pixel heading
// give 22 + 36 + 20 + 6 * 62 + 14 + 50 + 24 = 538, which leaves 62 of the 600 pixels for a taller
// heading.
int DialogHeight(int nEntries, int headingHeight) {
  return kHeadingTop + headingHeight + 20 + nEntries * (kEntryHeight + kEntryGap) + 14 + kEntryHeight + 24;
}

RECT HeadingRect(int headingHeight) { return RECT{kMargin, kHeadingTop, kWidth - kMargin, kHeadingTop + headingHeight}; }

RECT EntryRect(int i, int headingHeight) {
  int top = kHeadingTop + headingHeight + 20 + i * (kEntryHeight + kEntryGap);
  return RECT{kMargin, top, kWidth - kMargin, top + kEntryHeight};
}

RECT CancelRect(int nEntries, int headingHeight) {
  int top = kHeadingTop + headingHeight + 20 + nEntries * (kEntryHeight + kEntryGap) + 14;
  int left = (kWidth - kCancelWidth) / 2;
  return RECT{left, top, left + kCancelWidth, top + kEntryHeight};
}

// ---- the template: a caption, a heading, one button per entry, Cancel ----

void PutWord(std::vector<WORD>* t, WORD w) { t->push_back(w); }
// Low word first, the order of a little-endian DWORD in memory.
void PutDword(std::vector<WORD>* t, DWORD d) {
  t->push_back((WORD)(d & 0xffff));
  t->push_back((WORD)(d >> 16));
}
// Widens each byte to one UTF-16 unit. The unsigned char matters: a signed 0xE9 would be extended
// to 0xFFE9.
void PutText(std::vector<WORD>* t, const std::string& text) {
  for (unsigned char c : text) t->push_back(c);
  t->push_back(0);
}
void PutText(std::vector<WORD>* t, const char16_t* text) {
  for (; *text; ++text) t->push_back(*text);
  t->push_back(0);
}
// Item templates must start on a DWORD boundary, and the texts before them vary in length. An odd
// count of words gets one word of padding.
void AlignDword(std::vector<WORD>* t) {
  if (t->size() % 2) t->push_back(0);
}

// Writes one DLGITEMTEMPLATE, whose field order is fixed by Windows. Text is a template parameter
// so that both a std::string and a UTF-16 literal reach their own PutText.
template <typename Text>
void PutItem(std::vector<WORD>* t, DWORD style, const RECT& r, WORD id, WORD classOrdinal, const Text& text) {
  AlignDword(t);
  PutDword(t, style | WS_CHILD | WS_VISIBLE);
  PutDword(t, 0);
  // Dialog units of the system font (7 x 16): the dialog places the controls again in pixels.
  PutWord(t, (WORD)(r.left * 4 / 7));
  // A vertical unit is an eighth of the 16 pixels, a horizontal one a quarter of the 7: left 40
  // becomes 22 and top 22 becomes 11.
  PutWord(t, (WORD)(r.top / 2));
  PutWord(t, (WORD)((r.right - r.left) * 4 / 7));
  PutWord(t, (WORD)((r.bottom - r.top) / 2));
  PutWord(t, id);
  // 0xffff announces a predefined window class given by its ordinal instead of by a name.
  PutWord(t, 0xffff);
  PutWord(t, classOrdinal);
  PutText(t, text);
  PutWord(t, 0);  // no creation data
}

std::vector<WORD> BuildTemplate(const std::vector<std::string>& entries) {
  const WORD kButton = 0x0080, kStatic = 0x0082;
  int n = (int)entries.size();
  std::vector<WORD> t;
  // Without a caption or border style the client area is the whole window, so the pixel rectangles
  // fit it unchanged. Without DS_SETFONT no font fields may follow the title.
  PutDword(&t, WS_POPUP | WS_VISIBLE);
  PutDword(&t, 0);
  // The entries plus the heading and Cancel; this must match the number of PutItem calls below.
  PutWord(&t, (WORD)(n + 2));
  PutWord(&t, 0);
  PutWord(&t, 0);
  PutWord(&t, (WORD)(kWidth * 4 / 7));
  PutWord(&t, (WORD)(DialogHeight(n, kHeadingHeight) / 2));
  PutWord(&t, 0);  // no menu
  PutWord(&t, 0);  // the dialog class
  PutText(&t, "Print");
  PutItem(&t, SS_CENTER, HeadingRect(kHeadingHeight), kHeadingId, kStatic, Words().heading);
  for (int i = 0; i < n; i++) {
    // The first entry opens a group that runs on through Cancel, so the arrow keys move among all
    // the buttons.
    DWORD style = BS_OWNERDRAW | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    RECT r = EntryRect(i, kHeadingHeight);
    // The last entry shows the translated label; its own string is not displayed.
    if (i == n - 1) PutItem(&t, style, r, (WORD)(kEntryIdBase + i), kButton, Words().pdfFile);
    else PutItem(&t, style, r, (WORD)(kEntryIdBase + i), kButton, entries[i]);
  }
  PutItem(&t, BS_OWNERDRAW | WS_TABSTOP, CancelRect(n, kHeadingHeight), IDCANCEL, kButton, Words().cancel);
  return t;
}

// ---- drawing ----

// A button face with cut corners: an outline of edge pixels round the fill.
void DrawCard(HDC hdc, const RECT& r, int edge, COLORREF edgeColor, COLORREF fill) {
  // With no pen, Polygon adds no outline of its own, and the edge is as wide as the inset between
  // the two shapes.
  HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
  auto shape = [&](int inset, COLORREF color) {
    // The cut shrinks by half the inset: 10 pixels outside, 8 for a fill inset by 5.
    int l = r.left + inset, t = r.top + inset, rt = r.right - inset, b = r.bottom - inset, c = 10 - inset / 2;
    POINT pts[8] = {{l + c, t}, {rt - c, t}, {rt, t + c}, {rt, b - c}, {rt - c, b}, {l + c, b}, {l, b - c}, {l, t + c}};
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    Polygon(hdc, pts, 8);
    // A brush must leave the device context before it can be deleted.
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
  };
  shape(0, edgeColor);
  shape(edge, fill);
  SelectObject(hdc, oldPen);
}

COLORREF Darker(COLORREF c) { return RGB(GetRValue(c) * 4 / 5, GetGValue(c) * 4 / 5, GetBValue(c) * 4 / 5); }

void DrawEntry(const DRAWITEMSTRUCT* dis) {
  int i = (int)dis->CtlID - kEntryIdBase;
  // Cancel has to be tested first: its id lies below kEntryIdBase, so i is negative and would
  // index outside the array. The colours repeat from the fifth entry on.
  COLORREF fill = dis->CtlID == IDCANCEL ? kCancelColor : kEntryColors[i % 4];
  bool pressed = (dis->itemState & ODS_SELECTED) != 0;
  bool focused = (dis->itemState & ODS_FOCUS) != 0;
  HBRUSH back = CreateSolidBrush(kBackground);
  // The face leaves its cut corners and a strip below it uncovered, so the card's colour goes
  // there first. This also wipes the face's previous position.
  FillRect(dis->hDC, &dis->rcItem, back);
  DeleteObject(back);
  RECT face = dis->rcItem;
  face.right -= 1;
  // The three spare pixels leave room for the pressed face to move down by two: in a 50-pixel
  // button it spans 0 to 47, pressed 2 to 49.
  face.bottom -= 3;
  if (pressed) {
    face.top += 2;
    face.bottom += 2;
  }
  DrawCard(dis->hDC, face, focused ? 5 : 2, focused ? kEdge : Darker(fill), pressed ? Darker(fill) : fill);
  char text[256];
  GetWindowTextA(dis->hwndItem, text, sizeof text);
  HGDIOBJ oldFont = SelectObject(dis->hDC, (HFONT)SendMessageA(dis->hwndItem, WM_GETFONT, 0, 0));
  SetBkMode(dis->hDC, TRANSPARENT);
  SetTextColor(dis->hDC, kText);
  RECT box = {face.left + 12, face.top, face.right - 12, face.bottom};
  // DT_NOPREFIX draws an ampersand in a printer's name as it is, not as an underline mark.
  DrawTextA(dis->hDC, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dis->hDC, oldFont);
}

// A blue frame with the cream card inside it.
void DrawBackground(HWND hwnd, HDC hdc) {
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH edge = CreateSolidBrush(kEdge);
  FillRect(hdc, &r, edge);
  DeleteObject(edge);
  // Both colours given to DrawCard are the same, so the blue shows just around the card and in its
  // cut corners.
  RECT card = {r.left + 3, r.top + 3, r.right - 4, r.bottom - 4};
  DrawCard(hdc, card, 3, kBackground, kBackground);
}

// The height of the heading's lines as its static control wraps them at the card's width: a
// heading longer than one line gets the lines it needs, as in Windows' own dialogs.
int HeadingHeight(HWND hHeading) {
  char text[256] = "";
  GetWindowTextA(hHeading, text, sizeof text);
  HDC hdc = GetDC(hHeading);
  // A device context from GetDC does not carry the font set by WM_SETFONT, so the measuring font
  // is selected here. The width below must equal that of HeadingRect.
  HGDIOBJ oldFont = SelectObject(hdc, g_chooser->hHeadingFont);
  RECT r = {0, 0, kWidth - 2 * kMargin, 0};
  DrawTextA(hdc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  SelectObject(hdc, oldFont);
  ReleaseDC(hHeading, hdc);
  return std::max(kHeadingHeight, (int)r.bottom);
}

// The heading must have its font and be measured first, since every position below it and the
// window's height depend on the result. Needs g_chooser set.
void PlaceControls(HWND hwnd) {
  int n = (int)g_chooser->entries.size();
  HWND hHeading = GetDlgItem(hwnd, kHeadingId);
  SendMessageA(hHeading, WM_SETFONT, (WPARAM)g_chooser->hHeadingFont, FALSE);
  int headingHeight = HeadingHeight(hHeading);
  int height = DialogHeight(n, headingHeight);
  MoveWindow(hwnd, (kScreenWidth - kWidth) / 2, (kScreenHeight - height) / 2, kWidth, height, FALSE);
  RECT heading = HeadingRect(headingHeight);
  MoveWindow(hHeading, heading.left, heading.top, heading.right - heading.left, heading.bottom - heading.top, FALSE);
  // The extra round, i == n, places Cancel.
  for (int i = 0; i <= n; i++) {
    RECT r = i < n ? EntryRect(i, headingHeight) : CancelRect(n, headingHeight);
    HWND item = GetDlgItem(hwnd, i < n ? kEntryIdBase + i : IDCANCEL);
    MoveWindow(item, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    SendMessageA(item, WM_SETFONT, (WPARAM)g_chooser->hFont, FALSE);
  }
}

INT_PTR CALLBACK ChooserProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      PlaceControls(hwnd);
      // TRUE lets the dialog manager focus the first tab stop, which is entry 0 because the
      // heading is not one.
      return TRUE;
    case WM_ERASEBKGND:
      DrawBackground(hwnd, (HDC)wParam);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      SetBkMode((HDC)wParam, TRANSPARENT);
      SetTextColor((HDC)wParam, kEdge);
      // The hollow brush paints nothing behind the heading, so the card stays visible there.
      return (INT_PTR)GetStockObject(HOLLOW_BRUSH);
    case WM_DRAWITEM:
      DrawEntry((const DRAWITEMSTRUCT*)lParam);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      // With the focus on Cancel this yields IDCANCEL, so Enter cancels there.
      if (id == IDOK) id = GetDlgCtrlID(GetFocus());  // Enter: the focused button
      int n = (int)g_chooser->entries.size();
      if (id >= kEntryIdBase && id < kEntryIdBase + n) EndDialog(hwnd, id - kEntryIdBase);
      else if (id == IDCANCEL) EndDialog(hwnd, -1);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int RunPrinterChooser(HWND owner, const std::vector<std::string>& entries) {
  // A call made while a chooser is open is refused, as it would replace the state the open dialog
  // reads.
  if (g_chooser || entries.empty()) return -1;
  Chooser chooser;
  chooser.entries = entries;
  chooser.hFont = CreateFontA(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
  chooser.hHeadingFont = CreateFontA(-28, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "arial");
  // Must be set before the dialog is created, because WM_INITDIALOG already reads it.
  g_chooser = &chooser;
  std::vector<WORD> bytes = BuildTemplate(entries);
  INT_PTR result =
      DialogBoxIndirectParamA(GetModuleHandleA(NULL), (LPCDLGTEMPLATEA)bytes.data(), owner, ChooserProc, 0);
  g_chooser = nullptr;
  // The fonts go after the dialog has ended, when no control draws with them any more.
  DeleteObject(chooser.hFont);
  DeleteObject(chooser.hHeadingFont);
  return result >= 0 && result < (INT_PTR)entries.size() ? (int)result : -1;
}
