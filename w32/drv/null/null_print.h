// The headless driver's printers, for tests: queues the test sets up, the jobs they received,
// and the print chooser's answers.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "drv/print.h"

struct NullQueue {
  std::string name;
  DrvPaper paper;
};
// The queues the print server has, default first (none at start: no print server).
void null_print_set_queues(const std::vector<NullQueue>& queues);
// A4-sized paper at dpi with a margin of margin pixels all round.
DrvPaper null_paper(int dpi, int width, int height, int margin);

struct NullPrintJob {
  std::string queue;
  std::string title;
  DrvPaper paper;
  std::vector<uint32_t> pixels;  // printable area, top row first
  uint32_t Pixel(int x, int y) const { return pixels[(size_t)y * paper.printable_width + x]; }
};
// Jobs the queues accepted, in order.
std::vector<NullPrintJob> null_print_jobs();
// Makes the next submits fail, as a server that stops while the page is sent.
void null_print_fail_submit(bool fail);

// The answer of the next print choosers, oldest first: an entry (0.. over the queues, then the
// PDF file) or -1 for Cancel. A function runs on the program's thread when the chooser opens
// and gives the answer then. Without a scripted answer the chooser is shown.
void null_print_choose(int entry);
void null_print_choose(std::function<int(const std::vector<std::string>& entries)> answer);
// The entries of the choosers shown or answered so far.
std::vector<std::vector<std::string>> null_print_choosers();
