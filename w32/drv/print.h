// The printing side of a driver: the printer queues, the paper of a queue, and the delivery of a
// finished page to a queue. PDF files are written by drv/print_pdf.h for every driver.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// A sheet in device pixels: the whole paper and the printable area on it.
struct DrvPaper {
  int dpi_x, dpi_y;
  int width, height;            // the whole sheet
  int printable_x, printable_y;  // top left of the printable area
  int printable_width, printable_height;
};

// One finished page: the printable area's pixels, 0x00RRGGBB, top row first, on the paper.
struct DrvPage {
  const uint32_t* pixels;
  int stride;  // pixels per row
  DrvPaper paper;
};

struct DrvPrint {
  // The printer queues, the default one first; empty when there is no print server.
  std::vector<std::string> (*queues)();
  // The queue's default paper and resolution; false when the queue is unknown or unreachable.
  bool (*paper)(const char* queue, DrvPaper* paper);
  // Sends the page as a one-page job titled title. Called on a worker thread; true when the
  // server accepted the whole job.
  bool (*submit)(const char* queue, const char* title, const DrvPage* page);
  // A chooser of the driver's own (the headless driver's script, the browser's print dialog): the
  // entry chosen (0.. over the queues, then the PDF file), -1 for Cancel, or -2 to show the
  // layer's chooser.
  int (*scripted_choice)(const std::vector<std::string>& entries);
  // The driver has no threads: submit runs on the caller's thread.
  bool submit_on_caller;
};

