// One page as a one-page PDF document (cairo), shared by the drivers: the bytes a print server
// takes, or a file of its own.
#pragma once

#include <string>

#include "drv/print.h"

bool drv_page_pdf(const DrvPage* page, const char* title, std::string* bytes);

// The paper of a PDF file: A4 at 300 dpi, printable to the edges.
DrvPaper drv_pdf_paper();
// Writes the page into folder under the first name "<stem> N.pdf" (N = 1, 2, ...) not yet taken,
// never over an existing file; its path into *path. false when nothing was written.
bool drv_write_pdf_file(const char* folder, const char* stem, const char* title, const DrvPage* page,
                        std::string* path);
// Writes the page into the file path, which must not exist yet; false when it exists or nothing
// was written.
bool drv_write_pdf_new_file(const char* path, const char* title, const DrvPage* page);
