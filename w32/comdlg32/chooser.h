// The printer chooser: a modal dialog of big buttons, one for each entry, and Cancel.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The entry clicked (or the focused one on Enter), or -1 for Cancel, Esc or a failed dialog. The
// last entry is the PDF file: its button reads "PDF file" in the interface language.
int RunPrinterChooser(HWND owner, const std::vector<std::string>& entries);
