// Printer device contexts, made by the print dialog.
#pragma once

#include <windows.h>

// A printer DC for the queue (NULL: a PDF file in the working folder), on the queue's default
// paper; NULL when the print server does not know the queue.
HDC printer_create_dc(const char* queue);
