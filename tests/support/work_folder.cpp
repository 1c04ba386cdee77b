/*
 * Gives a test its own empty directory as the current one; at the end it returns to the earlier
 * directory, then deletes the temporary one with its contents.
 */
#include "work_folder.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

const char* const kPageNames[PAGE_COUNT] = {"compgam.tn7", "dollhous.tn7", "farmset.tn7",
                                   "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"};

WorkFolder::WorkFolder() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof(cwd))) previous_ = cwd;
  char name[] = "/tmp/tintamo-test-XXXXXX";
  if (!mkdtemp(name)) abort();
  path_ = name;
  if (chdir(path_.c_str()) != 0) abort();
}

WorkFolder::~WorkFolder() {
  // If the way back fails, the folder stays rather than being deleted while current.
  if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
  std::error_code error;
  // A test may have made the folder read-only.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
  std::filesystem::remove_all(path_, error);
}
