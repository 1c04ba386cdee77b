// The program's entry point: prepares the process as Windows would, then runs WinMain.
#include <signal.h>
#include <windows.h>

#include "drv/drv.h"
#include "kernel32/module.h"
#include "kernel32/shared_section.h"

#include <string>

int main(int argc, char** argv) {
  // A write past the file-size limit fails with an error, as on Windows, instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  w32_map_shared_section();
  drv();
  // The command line without the program's name, arguments separated by one blank.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(w32_module_instance(), NULL, &commandLine[0], SW_SHOWNORMAL);
}
