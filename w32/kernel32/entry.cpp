// The program's entry point: prepares the process as Windows would, then runs WinMain.
#include <signal.h>
#include <windows.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "drv/drv.h"
#include "kernel32/module.h"
#include "kernel32/resource.h"
#include "kernel32/shared_section.h"

#include <string>

#ifdef __GLIBC__
// Blocks from this size up are mapped and given back on their own. The C library would raise the
// size after the first such block is freed (a print job's PDF), and from then on keep the freed
// buffers of every print as resident memory: some 50 MB after a few prints of a coloured page.
const int LARGE_BLOCK = 256 * 1024;
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK);
#endif
  // A write past the file-size limit fails with an error, as on Windows, instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  // Copies of the program share the section.
  w32_map_shared_section();
  w32_add_language_resources();
  drv();
  // The command line without the program's name, arguments separated by one blank.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const int code = WinMain(w32_module_instance(), NULL, &commandLine[0], SW_SHOWNORMAL);
  if (drv().program_ended) drv().program_ended();
  return code;
}
