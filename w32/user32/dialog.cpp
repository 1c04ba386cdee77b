// Modal dialogs from in-memory templates: DialogBoxIndirectParamA, EndDialog, the dialog window
// procedure and the calls that address controls by id.
#include "user32/dialog.h"

#include "user32/dialog_template.h"
#include "user32/hook.h"
#include "user32/radio.h"
#include "user32/static.h"

namespace {

const size_t kUnboundedTemplateLimit = 64 * 1024;
// Base units of the system font (average width 7, cell 16), as Wine's dialog manager reports.
const int kSystemBaseX = 7;
const int kSystemBaseY = 16;

// Messages whose result is the dialog procedure's return value itself.
bool returns_value(UINT msg) {
  return msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC || msg == WM_INITDIALOG;
}

LRESULT default_dialog_proc(HWND hwnd, DialogState* state, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      HBRUSH brush = (HBRUSH)SendMessageA(hwnd, WM_CTLCOLORDLG, wparam, (LPARAM)hwnd);
      RECT client;
      GetClientRect(hwnd, &client);
      if (brush) FillRect((HDC)wparam, &client, brush);
      return 1;
    }
    case WM_SETFOCUS:
      // The dialog hands the focus on to the control that had it last.
      if (state->focus && IsChild(hwnd, state->focus) && IsWindowEnabled(state->focus)) SetFocus(state->focus);
      else dialog_set_first_focus(hwnd);
      return 0;
    case WM_ACTIVATE: {
      // Deactivation remembers the focused control; activation keeps the focus of a control, or
      // gives back the one it had; it gives none else.
      HWND focus = GetFocus();
      if (focus && IsChild(hwnd, focus)) {
        state->focus = focus;
        return 0;
      }
      if (LOWORD(wparam) == WA_INACTIVE) return 0;
      if (state->focus && IsChild(hwnd, state->focus) && IsWindowEnabled(state->focus)) SetFocus(state->focus);
      return 0;
    }
    case WM_CLOSE:
      PostMessageA(hwnd, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(hwnd, IDCANCEL));
      return 0;
    case WM_SETFONT:
      window_from_handle(hwnd)->font = (HFONT)wparam;
      return 0;
    case WM_GETFONT:
      return (LRESULT)window_from_handle(hwnd)->font;
    case WM_NCDESTROY: {
      Window* w = window_from_handle(hwnd);
      delete state;
      if (w) w->user = 0;
      return DefWindowProcA(hwnd, msg, wparam, lparam);
    }
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK dialog_window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  DialogState* state = dialog_state(hwnd);
  if (!state) return DefWindowProcA(hwnd, msg, wparam, lparam);
  INT_PTR handled = state->proc ? state->proc(hwnd, msg, wparam, lparam) : 0;
  if (returns_value(msg) && handled) return handled;
  if (handled) return 0;
  // The procedure may have ended the dialog and the window may be gone.
  state = dialog_state(hwnd);
  return state ? default_dialog_proc(hwnd, state, msg, wparam, lparam) : 0;
}

void register_dialog_classes() {
  if (!find_class(kDialogClass)) register_system_class(kDialogClass, dialog_window_proc, cursor_arrow());
  static_register_class();
  set_button_style_proc(radio_button_proc);
}

// Base units of a template font: the average width of the letters and the cell height.
void font_base_units(HFONT font, int* base_x, int* base_y) {
  HDC hdc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(hdc, font);
  const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE size;
  GetTextExtentPoint32A(hdc, kLetters, 52, &size);
  *base_x = (size.cx / 26 + 1) / 2;
  *base_y = size.cy;
  SelectObject(hdc, old);
  DeleteDC(hdc);
}

size_t template_limit(LPCDLGTEMPLATEA lpTemplate) {
  HGLOBAL block = GlobalHandle(lpTemplate);
  if (!block) return kUnboundedTemplateLimit;
  SIZE_T size = GlobalSize(block);
  return size ? size : kUnboundedTemplateLimit;
}

// Creates the dialog window and its controls; NULL when a control cannot be made.
// The template's font, if any, goes into *font for the caller to delete with the dialog.
HWND create_dialog(HINSTANCE hinst, const w32::DialogTemplateDesc& desc, HWND owner, DLGPROC proc, HFONT* lpFont) {
  register_dialog_classes();
  HFONT font = NULL;
  *lpFont = NULL;
  int base_x = kSystemBaseX, base_y = kSystemBaseY;
  if (desc.bHasFont) {
    font = CreateFontA(-(desc.wPointSize * 96 + 36) / 72, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, 0,
                       0, 0, 0, desc.szFace.c_str());
    font_base_units(font, &base_x, &base_y);
  }
  RECT rc = w32::DialogUnitsToPixels(desc.x, desc.y, desc.cx, desc.cy, base_x, base_y);
  if (owner && !(desc.dwStyle & DS_ABSALIGN)) {
    POINT origin = {0, 0};
    ClientToScreen(owner, &origin);
    rc = RECT{rc.left + origin.x, rc.top + origin.y, rc.right + origin.x, rc.bottom + origin.y};
  }
  // The window is shown once WM_INITDIALOG has run.
  HWND hdlg = CreateWindowExA(desc.dwExStyle, kDialogClass, desc.szTitle.c_str(), desc.dwStyle & ~WS_VISIBLE, rc.left,
                              rc.top, rc.right - rc.left, rc.bottom - rc.top, owner, NULL, hinst, NULL);
  Window* w = window_from_handle(hdlg);
  if (!w) {
    if (font) DeleteObject(font);
    return NULL;
  }
  // A dialog that ends without EndDialog (a quit message) answers IDOK, as Wine's does.
  w->user = (LONG_PTR) new DialogState{proc, IDOK, false, NULL, NULL};
  *lpFont = font;
  if (font) SendMessageA(hdlg, WM_SETFONT, (WPARAM)font, FALSE);
  for (const w32::TemplateItem& item : desc.items) {
    RECT rci = w32::DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, base_x, base_y);
    const char* text = item.title.bOrdinal ? "" : item.title.text.c_str();
    HWND hctl = CreateWindowExA(item.dwExStyle, item.szClass.c_str(), text, item.dwStyle | WS_CHILD, rci.left,
                                rci.top, rci.right - rci.left, rci.bottom - rci.top, hdlg, (HMENU)(UINT_PTR)item.wId,
                                hinst, NULL);
    if (!hctl) {
      DestroyWindow(hdlg);
      if (font) DeleteObject(font);
      *lpFont = NULL;
      return NULL;
    }
    if (font) SendMessageA(hctl, WM_SETFONT, (WPARAM)font, FALSE);
  }
  return hdlg;
}

}  // namespace

const char kDialogClass[] = "#32770";

DialogState* dialog_state(HWND hwnd) {
  Window* w = window_from_handle(hwnd);
  if (!w || !w->cls || w->cls->proc != dialog_window_proc) return nullptr;
  return (DialogState*)w->user;
}

LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(kSystemBaseX, kSystemBaseY); }

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  w32::DialogTemplateDesc desc;
  if (!w32::ReadDialogTemplate(hDialogTemplate, template_limit(hDialogTemplate), &desc)) return -1;
  // Only the standard dialog class runs dialogs here.
  if (desc.dialogClass.bOrdinal || !desc.dialogClass.text.empty()) return -1;
  HWND owner = hWndParent;
  if (Window* o = window_from_handle(owner)) owner = window_top_level(o)->hwnd;
  HFONT template_font;
  HWND hdlg = create_dialog(hInstance, desc, owner, lpDialogFunc, &template_font);
  if (!hdlg) return -1;

  HWND first = NULL;
  if (Window* w = window_from_handle(hdlg))
    if (!w->children.empty()) first = w->children.front()->hwnd;  // creation order
  if (SendMessageA(hdlg, WM_INITDIALOG, (WPARAM)first, dwInitParam) && dialog_state(hdlg))
    dialog_set_first_focus(hdlg);

  DialogState* state = dialog_state(hdlg);
  bool owner_disabled = false;
  if (state && !state->ended && owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    state->disabled_owner = owner;
    owner_disabled = true;
  }
  if (state && !state->ended) {
    ShowWindow(hdlg, SW_SHOW);
    UpdateWindow(hdlg);
  }
  MSG msg;
  while ((state = dialog_state(hdlg)) && !state->ended) {
    if (!GetMessageA(&msg, NULL, 0, 0)) {
      PostQuitMessage((int)msg.wParam);  // for the loop outside
      break;
    }
    if (call_msg_filter(&msg, MSGF_DIALOGBOX)) continue;
    if (!dialog_key_message(hdlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // A message handled inside GetMessageA may have destroyed the dialog (its owner gone).
  state = dialog_state(hdlg);
  INT_PTR result = state ? state->result : -1;
  if (owner_disabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(hdlg)) DestroyWindow(hdlg);
  if (owner && IsWindow(owner)) SetFocus(owner);
  if (template_font) DeleteObject(template_font);
  return result;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  DialogState* state = dialog_state(hDlg);
  if (!state) return FALSE;
  state->result = nResult;
  state->ended = true;
  // The owner gets its input back before the dialog goes away, as Windows does it.
  if (state->disabled_owner) EnableWindow(state->disabled_owner, TRUE);
  ShowWindow(hDlg, SW_HIDE);
  PostMessageA(hDlg, WM_NULL, 0, 0);  // wakes the modal loop
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SendMessageA(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item && SendMessageA(item, WM_SETTEXT, 0, (LPARAM)lpString);
}

BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  Window* w = window_from_handle(hDlg);
  if (!w) return FALSE;
  for (Window* child : w->children)
    if (child->id >= nIDFirstButton && child->id <= nIDLastButton)
      SendMessageA(child->hwnd, BM_SETCHECK, child->id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}
