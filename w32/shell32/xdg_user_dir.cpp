// xdg-user-dir run directly, without a shell, its output read through a pipe.
#include "shell32/xdg_user_dir.h"

#include <windows.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string xdg_documents_dir() {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on standard output loses close-on-exec, so only it survives into the program.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char program[] = "xdg-user-dir", kind[] = "DOCUMENTS";
  char* argv[] = {program, kind, nullptr};
  pid_t pid;
  bool started = posix_spawnp(&pid, program, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // While this copy of the write end stayed open, read would never report the end.
  close(out[1]);
  std::string text;
  char chunk[512];
  ssize_t got;
  // Stops once 1040 bytes (4 * 260) are held, so text never exceeds 1039 + 512.
  while (started && (got = read(out[0], chunk, sizeof chunk)) > 0 && text.size() < 4 * MAX_PATH)
    text.append(chunk, (size_t)got);
  // Closed before the wait, so a program still writing fails instead of blocking on a full pipe.
  close(out[0]);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}
