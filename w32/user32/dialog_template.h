// Reader of the in-memory dialog template (DLGTEMPLATE followed by its arrays, then one
// DWORD-aligned DLGITEMTEMPLATE per control) and the dialog-unit arithmetic.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace w32 {

// A menu, class or text field: absent, an ordinal (0xFFFF, n) or a string.
struct TemplateName {
  bool bOrdinal = false;
  WORD wOrdinal = 0;
  std::string text;  // the UTF-16 string as Latin-1 ('?' beyond it)
};

struct TemplateItem {
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD wId = 0;
  std::string szClass;  // "BUTTON", "STATIC" for the ordinals 0x0080, 0x0082, else the name given
  TemplateName title;
};

struct DialogTemplateDesc {
  DWORD dwStyle = 0;
  DWORD dwExStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu;
  TemplateName dialogClass;
  std::string szTitle;
  bool bHasFont = false;
  WORD wPointSize = 0;
  std::string szFace;
  std::vector<TemplateItem> items;
};

// Reads a template of at most cbLimit bytes. FALSE for anything it cannot read: a start off a
// DWORD boundary, an extended template, a field or string running past cbLimit, a class ordinal
// other than button or static.
BOOL ReadDialogTemplate(const void* lpTemplate, size_t cbLimit, DialogTemplateDesc* lpDesc);

// Dialog units to pixels as the dialog manager converts them: MulDiv(x, baseX, 4), MulDiv(y, baseY, 8).
RECT DialogUnitsToPixels(short x, short y, short cx, short cy, int nBaseX, int nBaseY);

}  // namespace w32
