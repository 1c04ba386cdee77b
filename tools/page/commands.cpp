// The three commands of tintamo-page.
#include <png.h>
#include <stdio.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include <errno.h>
#include <unistd.h>

#include "asset_files.h"
#include "kernel32/runtime_dir.h"
#include "page_tool.h"
#include "shell/InstanceName.h"

namespace {
// In microseconds: the lock is looked at about four times a second.
const int WAIT_STEP_US = 250000;
const size_t LISTED_AREAS = 12;

// The case of the ending is ignored, and a bare ".png" is refused because a name must stand before
// it.
bool HasPngName(const std::string& name) {
  return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

// "a/b.bmp" gives "a", "/b.bmp" gives "/" and a name without a slash gives ".", so the result is
// never empty for these forms.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// false, having said so, while the program runs on the page's folder, unless told to wait for
// it to end: it stores its own copy of the page there when it quits.
bool ProgramLeftFolder(const std::string& pageFile, bool wait) {
  if (!ProgramRunsOn(pageFile)) return true;
  if (!wait) {
    fprintf(stderr, "tintamo-page: Tintamo is running in %s: quit it first (or give --wait), as it stores its "
            "pages there when it quits\n", FolderOf(pageFile).c_str());
    return false;
  }
  printf("waiting for Tintamo to end in %s\n", FolderOf(pageFile).c_str());
  // Output to a pipe or file is buffered, so without the flush the message could stay unseen for
  // the whole wait.
  fflush(stdout);
  while (ProgramRunsOn(pageFile)) usleep(WAIT_STEP_US);
  return true;
}

// The areas by size and the warnings about them; the preview written when asked.
bool TellAreas(const PageCheck& check, const std::string& preview) {
  // Positions are sorted instead of the areas themselves, because each leak warning refers to its
  // area by its place in check.list.
  std::vector<int> order(check.list.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return check.list[a].pixels > check.list[b].pixels; });
  printf("  areas by size:");
  for (size_t i = 0; i < order.size() && i < LISTED_AREAS; i++) printf(" %d", check.list[order[i]].pixels);
  if (order.size() > LISTED_AREAS) printf(" ... (%zu more)", order.size() - LISTED_AREAS);
  printf("\n");
  for (const LeakWarning& w : check.leaks) {
    const PageArea& a = check.list[w.area];
    printf("  warning: the area at (%d, %d) of %d pixels, x %d-%d, y %d-%d, %s, at (%d, %d): a leak?\n", a.x, a.y,
           a.pixels, a.left, a.right, a.top, a.bottom, w.what.c_str(), w.x, w.y);
  }
  if (check.leaks.empty()) printf("  no sign of a leak\n");
  // The result tells only whether a requested preview could be written. Leak warnings leave it
  // true, so they do not make a command fail.
  if (preview.empty()) return true;
  if (!WriteAreaPreview(check, preview)) {
    fprintf(stderr, "tintamo-page: cannot write %s\n", preview.c_str());
    return false;
  }
  printf("%s: the areas, each in a colour of its own\n", preview.c_str());
  return true;
}

// What the import did to the drawing, in a few lines.
void TellImport(const std::string& pageFile, const GreyPage& page, const InkReport& report) {
  const Placement& p = page.placed;
  printf("%s: a fresh page with %d areas\n", pageFile.c_str(), report.areas);
  printf("  the drawing %s, scaled by %.3g to %dx%d at (%d, %d)\n", p.turned ? "turned a quarter" : "upright",
         p.scale, p.width, p.height, p.x, p.y);
  // The hint is left out for a drawing that was already turned, and for one at least as wide as it
  // is tall.
  if (!p.turned && p.height > p.width)
    printf("  a tall drawing: --rotate turns it a quarter to fill more of the page\n");
  printf("  ink: darker than grey %d", DARK_INK_GREY);
  if (report.faintBelow)
    printf("; lighter lines darker than grey %d on paper of grey %d (%d pixels)", report.faintBelow, report.paper,
           report.faintPixels);
  printf("\n  %d lines carried on to the page's edge, %d pixels of ink added to make every line 2 wide\n",
         report.edgeLines, report.thickened);
}
}  // namespace

// Only the folder part of path counts, so all pages in one folder get the same answer, whether or
// not the page file exists yet.
bool ProgramRunsOn(const std::string& path) {
  return w32_working_folder_lock_held(FolderOf(path), w32_mutex_lock_name(INSTANCE_MUTEX_NAME));
}

// The order matters: the title is checked before any waiting or writing, so a bad one leaves the
// old page as it was. The page goes in next and its title file last, which is why a failure there
// has a message of its own. Returns 0 when all is done, EXIT_PROGRAM_RUNS when the folder is in
// use, and 1 for other failures.
int ImportCommand(const std::string& drawing, const std::string& pageFile, const ImportOptions& options) {
  std::string error;
  if (!options.title.empty() && !CheckTitle(options.title, error)) {
    fprintf(stderr, "tintamo-page: %s\n", error.c_str());
    return 1;
  }
  if (!ProgramLeftFolder(pageFile, options.wait)) return EXIT_PROGRAM_RUNS;
  GreyPage grey;
  InkReport report;
  // ImportGrey runs only if the drawing was read; whichever of the two fails leaves its reason in
  // error.
  if (!ReadDrawing(drawing, options.turn, grey, error) || !ImportGrey(grey, drawing, pageFile, report, error)) {
    fprintf(stderr, "tintamo-page: %s\n", error.c_str());
    return 1;
  }
  std::string titleFile = TitleFileOf(pageFile);
  // True means failure. Without a title, a title file from an earlier import is removed so that it
  // does not stay with the new page; finding none there (ENOENT) is fine. With a title, the file
  // is written instead.
  if (options.title.empty() ? remove(titleFile.c_str()) != 0 && errno != ENOENT
                            : !WriteTitleFile(titleFile, options.title, error)) {
    fprintf(stderr, "tintamo-page: the page is in, but its title is not: %s\n",
            options.title.empty() ? ("cannot remove " + titleFile).c_str() : error.c_str());
    return 1;
  }
  TellImport(pageFile, grey, report);
  if (options.title.empty())
    printf("  the strip shows the page's own title; --title gives it one of its own\n");
  else
    printf("  the strip shows \"%s\" (%s)\n", options.title.c_str(), titleFile.c_str());
  // The areas are taken from the page file just written, not from the grey picture in memory.
  PageCheck check = CheckPageFile(pageFile);
  return TellAreas(check, options.preview) ? 0 : 1;
}

// The name and the scale are checked before the running program is, so a wrong argument is
// reported at once and not after a long wait.
int ExportCommand(const std::string& pageFile, const std::string& pngFile, const ExportOptions& options) {
  if (!HasPngName(pngFile)) {
    fprintf(stderr, "tintamo-page: %s: the picture is written as PNG only; give it a name ending in .png\n",
            pngFile.c_str());
    return 1;
  }
  if (options.scale != 1 && options.scale != 2 && options.scale != 4) {
    fprintf(stderr, "tintamo-page: the scale is 1, 2 or 4, not %d\n", options.scale);
    return 1;
  }
  if (!ProgramLeftFolder(pageFile, options.wait)) return EXIT_PROGRAM_RUNS;
  PageCheck check;
  std::vector<uint8_t> bytes;
  PageFile page;
  if (!ReadCheckedPage(pageFile, bytes, page, check)) {
    fprintf(stderr, "tintamo-page: %s: %s\n", pageFile.c_str(), check.problem.c_str());
    return 1;
  }
  const int k = options.scale, width = PAGE_WIDTH * k;
  // Three bytes for each output pixel, and k * k output pixels for each page pixel: at scale 2 one
  // page pixel takes 12 bytes.
  std::vector<uint8_t> rgb(page.pixels.size() * 3 * k * k);
  for (int y = 0; y < PAGE_HEIGHT; y++)
    for (int x = 0; x < PAGE_WIDTH; x++) {
      uint8_t n = page.pixels[size_t(y) * PAGE_WIDTH + x], colour[3];
      // Only an 8-bit page looks its colours up in the file's palette. Its blank pixels, and all
      // pixels of other depths, take the branch below, where the outline is black and the rest
      // white.
      if (page.bitCount == 8 && n != PAGE_BLANK) {
        // The palette follows the 14-byte file header and the 40-byte info header, four bytes to
        // an entry: number 3 starts at byte 66.
        const uint8_t* entry = &bytes[14 + 40 + 4 * n];  // blue, green, red
        colour[0] = entry[2], colour[1] = entry[1], colour[2] = entry[0];
      } else {
        memset(colour, n == PAGE_OUTLINE ? 0 : 255, 3);  // blank areas are white paper
      }
      // Fills a k by k block without smoothing: at scale 2 the page pixel (3, 1) covers columns 6
      // and 7 of rows 2 and 3.
      for (int dy = 0; dy < k; dy++)
        for (int dx = 0; dx < k; dx++) memcpy(&rgb[(size_t(y * k + dy) * width + x * k + dx) * 3], colour, 3);
    }
  png_image image;
  // libpng expects the structure zeroed and its version set before any other use. The row stride
  // of 0 passed below means rows packed without padding.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = PAGE_HEIGHT * k;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, pngFile.c_str(), 0, rgb.data(), 0, nullptr)) {
    fprintf(stderr, "tintamo-page: cannot write %s: %s\n", pngFile.c_str(), image.message);
    return 1;
  }
  printf("%s: the page as a picture of %dx%d\n", pngFile.c_str(), width, PAGE_HEIGHT * k);
  return 0;
}

// Exit status 1 stands for an invalid page or a preview that could not be written; a valid page
// with leak warnings still gives 0. The verdict on an invalid page goes to stdout, being the
// answer asked for.
int CheckCommand(const std::string& pageFile, const std::string& preview) {
  PageCheck check = CheckPageFile(pageFile);
  if (!check.valid) {
    printf("%s: not a valid page: %s\n", pageFile.c_str(), check.problem.c_str());
    return 1;
  }
  printf("%s: a valid %d-bit page, %s, %d areas\n", pageFile.c_str(), check.bitCount,
         check.blankFlag ? "blank" : "coloured", check.areas);
  return TellAreas(check, preview) ? 0 : 1;
}
