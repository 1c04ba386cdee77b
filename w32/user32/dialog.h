// The dialog manager's internals shared by its files: the state of a dialog window and the
// keyboard interface of dialog_keys.cpp.
#pragma once

#include "user32/window.h"

struct DialogState {
  DLGPROC proc;
  INT_PTR result;
  bool ended;
  HWND disabled_owner;  // the owner the modal loop disabled, enabled again by EndDialog
  HWND focus;           // the control that had the focus when the dialog was last deactivated
};

// The state of a dialog window; NULL for any other window.
DialogState* dialog_state(HWND hwnd);

// The class of dialog windows.
extern const char kDialogClass[];

// Handles a message of the modal loop the way the dialog manager does (Enter, Esc, Tab, arrows,
// mnemonics); FALSE when it is not a dialog message and must be dispatched.
BOOL dialog_key_message(HWND hdlg, MSG* msg);
// Gives the focus to the first control as the dialog manager does after WM_INITDIALOG.
void dialog_set_first_focus(HWND hdlg);
