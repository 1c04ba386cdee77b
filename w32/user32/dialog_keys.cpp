// The keyboard side of dialogs, as the dialog manager does it in its modal loop: Enter and Esc
// become IDOK and IDCANCEL, Tab walks the WS_TABSTOP controls, the arrows walk a group, and a
// typed letter clicks the control whose text marks it with '&'.
#include <ctype.h>

#include "user32/dialog.h"

namespace {

bool can_take_focus(const Window* c) { return (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED); }

UINT dialog_code(HWND hctl, MSG* msg) {
  return hctl ? (UINT)SendMessageA(hctl, WM_GETDLGCODE, msg ? msg->wParam : 0, (LPARAM)msg) : 0;
}

// Index of the child of the dialog that holds hwnd (itself or an ancestor), or -1.
int control_index(const Window* dlg, HWND hwnd) {
  Window* w = window_from_handle(hwnd);
  while (w && w->parent != dlg) w = w->parent;
  if (!w) return -1;
  for (size_t i = 0; i < dlg->children.size(); i++)
    if (dlg->children[i] == w) return (int)i;
  return -1;
}

// The controls [first, end) of the group that holds control i: a group starts at a WS_GROUP control.
void group_bounds(const Window* dlg, int i, int* first, int* end) {
  int n = (int)dlg->children.size();
  *first = i;
  while (*first > 0 && !(dlg->children[*first]->style & WS_GROUP)) --*first;
  *end = i + 1;
  while (*end < n && !(dlg->children[*end]->style & WS_GROUP)) ++*end;
}

void move_focus_in_group(Window* dlg, int from, int step) {
  int first, end;
  group_bounds(dlg, from, &first, &end);
  int n = end - first;
  for (int k = 1; k < n; k++) {
    Window* c = dlg->children[first + ((from - first + step * k) % n + n) % n];
    if (can_take_focus(c)) {
      SetFocus(c->hwnd);
      return;
    }
  }
}

// An unchecked radio button passes the focus to the checked one of its group.
Window* checked_radio_for(Window* dlg, Window* target) {
  if (!(dialog_code(target->hwnd, nullptr) & DLGC_RADIOBUTTON) ||
      SendMessageA(target->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
    return target;
  int first, end;
  group_bounds(dlg, control_index(dlg, target->hwnd), &first, &end);
  for (int k = first; k < end; k++) {
    Window* c = dlg->children[k];
    if (can_take_focus(c) && (dialog_code(c->hwnd, nullptr) & DLGC_RADIOBUTTON) &&
        SendMessageA(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED)
      return c;
  }
  return target;
}

// Tab goes to the next WS_TABSTOP control; with none the focus stays, a radio button's going
// to the checked one of its group.
void move_focus_to_tabstop(Window* dlg, int from, int step) {
  int n = (int)dlg->children.size();
  Window* target = from >= 0 ? dlg->children[from] : nullptr;
  for (int k = 1; k <= n; k++) {
    Window* c = dlg->children[((from + step * k) % n + n) % n];
    if ((c->style & WS_TABSTOP) && can_take_focus(c)) {
      target = c;
      break;
    }
  }
  if (target) SetFocus(checked_radio_for(dlg, target)->hwnd);
}

char mnemonic_of(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); i++) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      i++;
      continue;
    }
    return (char)tolower((unsigned char)text[i + 1]);
  }
  return 0;
}

// Clicks the next control after the focus whose mnemonic is ch; FALSE when there is none.
BOOL click_mnemonic(Window* dlg, int from, char ch) {
  int n = (int)dlg->children.size();
  ch = (char)tolower((unsigned char)ch);
  for (int k = 1; k <= n; k++) {
    Window* c = dlg->children[((from + k) % n + n) % n];
    if (!can_take_focus(c) || mnemonic_of(c->text) != ch) continue;
    UINT code = dialog_code(c->hwnd, nullptr);
    if (code & DLGC_STATIC) {
      // A label hands the focus to the control behind it.
      move_focus_in_group(dlg, control_index(dlg, c->hwnd), 1);
      return TRUE;
    }
    HWND hctl = c->hwnd;
    SetFocus(hctl);
    if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
      SendMessageA(dlg->hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hctl), BN_CLICKED), (LPARAM)hctl);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void dialog_set_first_focus(HWND hdlg) {
  Window* dlg = window_from_handle(hdlg);
  if (!dlg) return;
  Window* target = nullptr;
  for (Window* c : dlg->children)
    if ((c->style & WS_TABSTOP) && can_take_focus(c)) {
      target = c;
      break;
    }
  if (!target)
    for (Window* c : dlg->children)
      if (can_take_focus(c)) {
        target = c;
        break;
      }
  if (target) SetFocus(checked_radio_for(dlg, target)->hwnd);
}

BOOL dialog_key_message(HWND hdlg, MSG* msg) {
  if (msg->hwnd != hdlg && !IsChild(hdlg, msg->hwnd)) return FALSE;
  Window* dlg = window_from_handle(hdlg);
  if (!dlg) return FALSE;
  HWND focus = GetFocus();
  int from = focus ? control_index(dlg, focus) : -1;
  HWND hctl = from >= 0 ? dlg->children[from]->hwnd : NULL;
  UINT code = dialog_code(hctl, msg);
  if (code & DLGC_WANTALLKEYS) return FALSE;

  switch (msg->message) {
    case WM_KEYDOWN:
      switch (msg->wParam) {
        case VK_RETURN:
          if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            SendMessageA(hdlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hctl), BN_CLICKED), (LPARAM)hctl);
          else
            SendMessageA(hdlg, WM_COMMAND, IDOK, (LPARAM)GetDlgItem(hdlg, IDOK));
          return TRUE;
        case VK_ESCAPE:
          SendMessageA(hdlg, WM_COMMAND, IDCANCEL, (LPARAM)GetDlgItem(hdlg, IDCANCEL));
          return TRUE;
        case VK_TAB:
          if (code & DLGC_WANTTAB) return FALSE;
          if (!dlg->children.empty()) move_focus_to_tabstop(dlg, from < 0 ? -1 : from, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) return FALSE;
          if (from >= 0) move_focus_in_group(dlg, from, (msg->wParam == VK_RIGHT || msg->wParam == VK_DOWN) ? 1 : -1);
          return TRUE;
      }
      return FALSE;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (code & DLGC_WANTCHARS) return FALSE;
      if (dlg->children.empty()) return FALSE;
      return click_mnemonic(dlg, from, (char)msg->wParam);
  }
  return FALSE;
}
