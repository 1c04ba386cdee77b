// MessageBoxA and MessageBeep. The box is a modal dialog of its own, built from a template in
// memory and drawn in the program's window through gdi32: a frame and caption, the icon, the
// text wrapped, the buttons of its type. While it is open its owner (with MB_TASKMODAL every
// window) takes no input and the program's messages are dispatched. A driver may answer a box
// without showing it (a headless or scripted run).
#include <math.h>
#include <string.h>

#include <string>
#include <utility>

#include <vector>

#include "drv/drv.h"
#include "drv/video.h"
#include "kernel32/code_page.h"
#include "kernel32/locale.h"
#include "kernel32/lock_notice.h"
#include "user32/dialog.h"
#include "user32/look.h"
#include "user32/queue.h"

namespace {
enum BoxIcon { BOX_INFORMATION, BOX_WARNING, BOX_ERROR };

// The buttons' words, in the interface language as Windows' own come in its language (UTF-8).
enum ButtonWord { WORD_OK, WORD_CANCEL, WORD_ABORT, WORD_RETRY, WORD_IGNORE, WORD_YES, WORD_NO, BUTTON_WORDS };
struct ButtonWords {
  WORD primary;
  const char* words[BUTTON_WORDS];
};
const ButtonWords kButtonWords[] = {
    {LANG_ENGLISH, {"OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No"}},
    {LANG_FRENCH, {"OK", "Annuler", "&Abandonner", "&R\u00e9essayer", "&Ignorer", "&Oui", "&Non"}},
    {LANG_GERMAN, {"OK", "Abbrechen", "&Abbrechen", "&Wiederholen", "&Ignorieren", "&Ja", "&Nein"}},
    {LANG_SPANISH, {"Aceptar", "Cancelar", "&Anular", "&Reintentar", "&Omitir", "&S\u00ed", "&No"}},
    {LANG_ITALIAN, {"OK", "Annulla", "&Interrompi", "&Riprova", "&Ignora", "&S\u00ec", "&No"}},
    {LANG_PORTUGUESE, {"OK", "Cancelar", "&Abortar", "&Repetir", "&Ignorar", "&Sim", "&N\u00e3o"}},
    {LANG_DUTCH, {"OK", "Annuleren", "&Afbreken", "&Opnieuw", "&Negeren", "&Ja", "&Nee"}},
    {LANG_POLISH, {"OK", "Anuluj", "&Przerwij", "&Pon\u00f3w", "&Ignoruj", "&Tak", "&Nie"}},
};

// A button's label in the ANSI code page of the interface language (English where it has none).
std::string label_of(ButtonWord word) {
  const ButtonWords* words = &kButtonWords[0];
  for (const ButtonWords& w : kButtonWords)
    if (w.primary == PRIMARYLANGID(GetThreadUILanguage())) words = &w;
  std::string ansi;
  if (!w32_ansi_of_utf8(w32_ansi_code_page(), words->words[word], &ansi)) ansi = kButtonWords[0].words[word];
  return ansi;
}

struct BoxButton {
  int id;  // what the box returns when this button is chosen
  ButtonWord word;
};

// The buttons of a box type, and the answer of a run in which nobody can choose: OK where there
// is one, No for a yes/no question, else Cancel.
struct BoxLayout {
  BoxButton buttons[3];
  int count;
  int unattended;
};

const BoxLayout& layout_of(UINT uType) {
  static const BoxLayout kOk = {{{IDOK, WORD_OK}}, 1, IDOK};
  static const BoxLayout kOkCancel = {{{IDOK, WORD_OK}, {IDCANCEL, WORD_CANCEL}}, 2, IDOK};
  static const BoxLayout kAbortRetryIgnore = {
      {{IDABORT, WORD_ABORT}, {IDRETRY, WORD_RETRY}, {IDIGNORE, WORD_IGNORE}}, 3, IDCANCEL};
  static const BoxLayout kYesNoCancel = {{{IDYES, WORD_YES}, {IDNO, WORD_NO}, {IDCANCEL, WORD_CANCEL}}, 3, IDCANCEL};
  static const BoxLayout kYesNo = {{{IDYES, WORD_YES}, {IDNO, WORD_NO}}, 2, IDNO};
  static const BoxLayout kRetryCancel = {{{IDRETRY, WORD_RETRY}, {IDCANCEL, WORD_CANCEL}}, 2, IDCANCEL};
  switch (uType & MB_TYPEMASK) {
    case MB_OKCANCEL: return kOkCancel;
    case MB_ABORTRETRYIGNORE: return kAbortRetryIgnore;
    case MB_YESNOCANCEL: return kYesNoCancel;
    case MB_YESNO: return kYesNo;
    case MB_RETRYCANCEL: return kRetryCancel;
  }
  return kOk;
}

// Esc (and the close of the box) takes Cancel, or the only OK; a box without either keeps it open.
int escape_of(const BoxLayout& layout) {
  for (int i = 0; i < layout.count; ++i)
    if (layout.buttons[i].id == IDCANCEL) return i;
  return layout.count == 1 ? 0 : -1;
}

BoxIcon icon_of(UINT uType) {
  if ((uType & MB_ICONMASK) == MB_ICONHAND) return BOX_ERROR;
  if ((uType & MB_ICONMASK) == MB_ICONEXCLAMATION) return BOX_WARNING;
  return BOX_INFORMATION;
}

// Geometry of the box in pixels, from its window's top left corner.
const int kFrame = 3;             // raised edge of two lines and a line of face
const int kBottomFrame = 2;
const int kCaptionHeight = 18;
const int kClientTop = kFrame + kCaptionHeight;
const int kCaptionTextX = 4;      // from the caption's left
const int kMargin = 12;           // client left to icon, icon to text
const int kIconX = 13;
const int kTop = 8;               // client top to icon and text
const int kIconSize = 32;
const int kRightMargin = 16;
const int kTextWrap = 240;        // longer texts are wrapped at this width
const int kButtonHeight = 24;
const int kButtonPadding = 32;    // a button is its widest label plus this
const int kButtonMinWidth = 48;
const int kButtonGap = 22;
const int kButtonsOffset = 3;     // the row of buttons sits this far right of the middle
const int kAboveButtons = 8;
const int kBelowButtons = 9;
const int kTextId = 0xFFFF;

const COLORREF kCaption = RGB(50, 150, 250);

struct BoxPlace {
  const char* text;
  const char* caption;
  BoxIcon icon;
  bool has_icon;
  const BoxLayout* layout;
  int escape;
  SIZE window;
  RECT text_rect;
  RECT buttons[3];
  std::string labels[3];  // the buttons' words, in the interface language
};

RECT rect_of(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

SIZE text_size(HDC hdc, const char* text, int wrap, UINT format) {
  RECT r = {0, 0, wrap, 0};
  DrawTextA(hdc, text, -1, &r, format | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Lays the box out in the system font.
void place_box(BoxPlace* box) {
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SIZE text = text_size(hdc, box->text, 0x7fff, DT_NOPREFIX);
  if (text.cx > kTextWrap) text = text_size(hdc, box->text, kTextWrap, DT_WORDBREAK | DT_NOPREFIX);
  int button_width = kButtonMinWidth;
  for (int i = 0; i < box->layout->count; i++) {
    box->labels[i] = label_of(box->layout->buttons[i].word);
    int w = text_size(hdc, box->labels[i].c_str(), 0x7fff, DT_SINGLELINE).cx + kButtonPadding;
    if (w > button_width) button_width = w;
  }
  int caption_width = text_size(hdc, box->caption, 0x7fff, DT_SINGLELINE | DT_NOPREFIX).cx;
  SelectObject(hdc, old);
  DeleteDC(hdc);

  int count = box->layout->count;
  int row_width = count * button_width + (count - 1) * kButtonGap;
  int text_x = box->has_icon ? kIconX + kIconSize + kMargin - 1 : kMargin;
  int content_height = text.cy;
  int text_y = kTop;
  if (box->has_icon && text.cy < kIconSize) text_y = kTop + (kIconSize - text.cy) / 2;
  if (box->has_icon && content_height < kIconSize) content_height = kIconSize;
  int client_width = text_x + text.cx + kRightMargin;
  if (client_width < row_width + 2 * kMargin) client_width = row_width + 2 * kMargin;
  if (client_width < caption_width + 2 * kCaptionTextX + kMargin) client_width = caption_width + 2 * kCaptionTextX + kMargin;
  int buttons_y = kTop + content_height + kAboveButtons;
  int client_height = buttons_y + kButtonHeight + kBelowButtons;

  box->window = SIZE{kFrame + client_width + kFrame, kClientTop + client_height + kBottomFrame};
  box->text_rect = rect_of(kFrame + text_x, kClientTop + text_y, text.cx, text.cy);
  int x = kFrame + (client_width - row_width) / 2 + kButtonsOffset;
  for (int i = 0; i < count; i++, x += button_width + kButtonGap)
    box->buttons[i] = rect_of(x, kClientTop + buttons_y, button_width, kButtonHeight);
}

// The template: a pop-up dialog, its text and its buttons (the first the default one); the
// procedure puts everything in place.
std::vector<DWORD> box_template(const BoxPlace& box) {
  std::vector<WORD> words;
  auto dword = [&](DWORD v) {
    words.push_back(LOWORD(v));
    words.push_back(HIWORD(v));
  };
  // The template holds UTF-16: the bytes are characters of the ANSI code page.
  unsigned code_page = w32_ansi_code_page();
  auto text = [&](const char* s) {
    for (; *s; s++) words.push_back((WORD)w32_ansi_char(code_page, (unsigned char)*s));
    words.push_back(0);
  };
  auto align = [&] {
    if (words.size() % 2) words.push_back(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
  dword(0);
  words.push_back((WORD)(1 + box.layout->count));
  for (int i = 0; i < 4; i++) words.push_back(0);  // x, y, cx, cy: placed at WM_INITDIALOG
  words.push_back(0);                             // no menu
  words.push_back(0);                             // the dialog class
  text(box.caption);
  auto item = [&](DWORD style, WORD id, WORD cls, const char* title) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; i++) words.push_back(0);
    words.push_back(id);
    words.push_back(0xFFFF);
    words.push_back(cls);
    text(title);
    words.push_back(0);  // no creation data
  };
  item(SS_LEFT | SS_NOPREFIX, kTextId, 0x0082, box.text);
  for (int i = 0; i < box.layout->count; i++)
    item((i == 0 ? BS_DEFPUSHBUTTON | WS_GROUP : BS_PUSHBUTTON) | WS_TABSTOP, (WORD)box.layout->buttons[i].id, 0x0080,
         box.labels[i].c_str());
  align();
  std::vector<DWORD> block((words.size() + 1) / 2);
  memcpy(block.data(), words.data(), words.size() * sizeof(WORD));
  return block;
}

COLORREF blend(COLORREF over, COLORREF under, double cover) {
  if (cover <= 0) return under;
  if (cover >= 1) return over;
  auto mix = [&](int a, int b) { return (int)(a * cover + b * (1 - cover) + 0.5); };
  return RGB(mix(GetRValue(over), GetRValue(under)), mix(GetGValue(over), GetGValue(under)),
             mix(GetBValue(over), GetBValue(under)));
}

// Coverage of the pixel (px, py) by a shape given as an inside test, from 4 x 4 samples.
template <typename Inside>
double coverage(int px, int py, Inside inside) {
  int n = 0;
  for (int sy = 0; sy < 4; sy++)
    for (int sx = 0; sx < 4; sx++) n += inside(px + (sx + 0.5) / 4, py + (sy + 0.5) / 4);
  return n / 16.0;
}

// The icons, drawn pixel by pixel over the face: a yellow warning triangle with "!", a red disc
// with a white cross, a blue disc with "i".
void draw_icon(HDC hdc, int left, int top, BoxIcon icon) {
  const double c = kIconSize / 2.0;
  for (int y = 0; y < kIconSize; y++)
    for (int x = 0; x < kIconSize; x++) {
      COLORREF pixel = kLookFace;
      if (icon == BOX_WARNING) {
        auto triangle = [&](double inset) {
          return [=](double fx, double fy) {
            double half = (fy - 1.5) * 0.58;  // the triangle widens downwards from its tip
            return fy >= 1.5 + inset * 2 && fy <= 30.5 - inset && fabs(fx - c) <= half - inset;
          };
        };
        pixel = blend(RGB(150, 80, 0), pixel, coverage(x, y, triangle(0)));
        pixel = blend(RGB(255, 190, 30), pixel, coverage(x, y, triangle(1.3)));
        auto mark = [=](double fx, double fy) {
          bool bar = fabs(fx - c) <= 1.6 - (fy - 10) * 0.05 && fy >= 10 && fy <= 22;
          bool dot = (fx - c) * (fx - c) + (fy - 26) * (fy - 26) <= 2.6;
          return bar || dot;
        };
        pixel = blend(RGB(0, 0, 0), pixel, coverage(x, y, mark));
      } else {
        COLORREF disc = icon == BOX_ERROR ? RGB(210, 40, 40) : RGB(40, 100, 210);
        auto round = [=](double r) {
          return [=](double fx, double fy) { return (fx - c) * (fx - c) + (fy - c) * (fy - c) <= r * r; };
        };
        pixel = blend(RGB(255, 255, 255), pixel, coverage(x, y, round(15.5)));
        pixel = blend(disc, pixel, coverage(x, y, round(14.0)));
        auto mark = [=](double fx, double fy) {
          double dx = fx - c, dy = fy - c;
          if (icon == BOX_ERROR) return (fabs(dx - dy) <= 2.0 || fabs(dx + dy) <= 2.0) && fabs(dx) <= 7 && fabs(dy) <= 7;
          bool stem = fabs(dx) <= 2.0 && fy >= 13 && fy <= 24;
          bool dot = dx * dx + (fy - 9) * (fy - 9) <= 5.0;
          return stem || dot;
        };
        pixel = blend(RGB(255, 255, 255), pixel, coverage(x, y, mark));
      }
      if (pixel != kLookFace) SetPixel(hdc, left + x, top + y, pixel);
    }
}

// Face, raised frame and caption with the title.
void draw_box(HDC hdc, const BoxPlace& box) {
  int w = box.window.cx, h = box.window.cy;
  fill_solid(hdc, 0, 0, w, h, kLookFace);
  frame_edge(hdc, RECT{0, 0, w, h}, kLookLight, kLookDarkShadow);
  frame_edge(hdc, RECT{1, 1, w - 1, h - 1}, kLookHighlight, kLookShadow);
  fill_solid(hdc, kFrame, kFrame, w - kFrame, kClientTop, kCaption);
  HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, RGB(0, 0, 0));
  RECT title = {kFrame + kCaptionTextX, kFrame, w - kFrame, kClientTop};
  DrawTextA(hdc, box.caption, -1, &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SelectObject(hdc, old);
  if (box.has_icon) draw_icon(hdc, kFrame + kIconX, kClientTop + kTop, box.icon);
}

// The boxes open now (a box may open over another), each with its window.
std::vector<std::pair<HWND, BoxPlace*>> g_open;

BoxPlace* box_of(HWND hwnd) {
  for (const auto& open : g_open)
    if (open.first == hwnd) return open.second;
  return nullptr;
}

INT_PTR CALLBACK box_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  BoxPlace* box = box_of(hwnd);
  switch (msg) {
    case WM_INITDIALOG: {
      box = (BoxPlace*)lparam;
      g_open.push_back({hwnd, box});
      // Centred on the owner, else on the screen.
      RECT area = {0, 0, DRV_SCREEN_WIDTH, DRV_SCREEN_HEIGHT};
      Window* w = window_from_handle(hwnd);
      if (w && w->owner) GetWindowRect(w->owner, &area);
      int x = area.left + (area.right - area.left - box->window.cx) / 2;
      int y = area.top + (area.bottom - area.top - box->window.cy) / 2;
      MoveWindow(hwnd, x, y, box->window.cx, box->window.cy, FALSE);
      const RECT& t = box->text_rect;
      MoveWindow(GetDlgItem(hwnd, kTextId), t.left, t.top, t.right - t.left, t.bottom - t.top, FALSE);
      for (int i = 0; i < box->layout->count; i++) {
        const RECT& b = box->buttons[i];
        MoveWindow(GetDlgItem(hwnd, box->layout->buttons[i].id), b.left, b.top, b.right - b.left, b.bottom - b.top,
                   FALSE);
      }
      return TRUE;
    }
    case WM_ERASEBKGND:
      if (box) draw_box((HDC)wparam, *box);
      return TRUE;
    case WM_COMMAND: {
      if (!box || HIWORD(wparam) != BN_CLICKED) return FALSE;
      int id = LOWORD(wparam);
      // IDCANCEL is also Esc and the close of the box.
      if (id == IDCANCEL) {
        if (box->escape < 0) return TRUE;
        id = box->layout->buttons[box->escape].id;
      }
      for (int i = 0; i < box->layout->count; i++)
        if (box->layout->buttons[i].id == id) EndDialog(hwnd, id);
      return TRUE;
    }
    case WM_DESTROY:
      for (auto it = g_open.begin(); it != g_open.end(); ++it)
        if (it->first == hwnd) {
          g_open.erase(it);
          break;
        }
      return FALSE;
  }
  return FALSE;
}

// Disables the windows a box keeps from input: its owner (if with_owner) and, for a task-modal
// box, every other window of the program; returns them, for enable_again.
std::vector<HWND> disable_for_box(HWND owner, UINT uType, bool with_owner) {
  std::vector<HWND> disabled;
  for (Window* t : top_levels()) {
    bool affected = t->hwnd == owner ? with_owner : (uType & MB_TASKMODAL) != 0;
    if (affected && !(t->style & WS_DISABLED)) disabled.push_back(t->hwnd);
  }
  for (HWND h : disabled) EnableWindow(h, FALSE);
  return disabled;
}

void enable_again(const std::vector<HWND>& disabled) {
  for (HWND h : disabled)
    if (IsWindow(h)) EnableWindow(h, TRUE);
}

// The dialog disables the owner itself, and gives it back its input and focus.
int show_box(HWND owner, UINT uType, BoxPlace* box) {
  place_box(box);
  std::vector<DWORD> block = box_template(*box);
  std::vector<HWND> disabled = disable_for_box(owner, uType, false);
  INT_PTR answer = DialogBoxIndirectParamA(NULL, (LPCDLGTEMPLATEA)block.data(), owner, box_proc, (LPARAM)box);
  enable_again(disabled);
  return answer > 0 ? (int)answer : box->layout->unattended;
}
}  // namespace

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  const DrvVideo* video = drv().video;
  if (!video) return 0;
  Window* owner = window_top_level(window_from_handle(hWnd));
  const BoxLayout& layout = layout_of(uType);
  const char* text = lpText ? lpText : "";
  const char* caption = lpCaption ? lpCaption : "Error";
  DrvMessageBox answered = {text, caption, uType, layout.unattended};
  // A box answered without being shown keeps the same windows from input while it is answered.
  std::vector<HWND> disabled = disable_for_box(owner ? owner->hwnd : NULL, uType, true);
  int answer = video->message_box(&answered);
  enable_again(disabled);
  if (answer) {
    if (owner && IsWindow(owner->hwnd)) SetFocus(owner->hwnd);
    return answer;
  }
  BoxPlace box = {text, caption, icon_of(uType), (uType & MB_ICONMASK) != 0, &layout, escape_of(layout), {0, 0}, {},
                  {}, {}};
  return show_box(owner ? owner->hwnd : NULL, uType, &box);
}

namespace {
// A copy that another copy out of reach holds back is told so in a box with no owner.
void SayHeldElsewhere(const char* text, const char* caption) { MessageBoxA(NULL, text, caption, MB_OK | MB_ICONINFORMATION); }
const bool g_says_held_elsewhere = (w32_on_lock_held_elsewhere(SayHeldElsewhere), true);
}  // namespace

BOOL WINAPI MessageBeep(UINT uType) {
  if (const DrvVideo* video = drv().video) video->beep();
  return TRUE;
}
