/*
 * Describes a fixed full-bleed sheet: 210 / 25.4 * 300 rounds to 2480 pixels, 297 to 3508.
 */
#include "drv/print_pdf.h"

DrvPaper drv_pdf_paper() {
  // A4, 210 x 297 mm, at 300 dpi.
  DrvPaper paper;
  paper.dpi_x = paper.dpi_y = 300;
  paper.width = 2480;
  paper.height = 3508;
  paper.printable_x = paper.printable_y = 0;
  paper.printable_width = paper.width;
  paper.printable_height = paper.height;
  return paper;
}
