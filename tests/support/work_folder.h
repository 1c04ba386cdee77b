// A fresh temporary working folder that is the current directory for the test's lifetime.
#pragma once

#include <string>

#include "pages/KeptPages.h"

class WorkFolder {
 public:
  WorkFolder();
  ~WorkFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string previous_;
};

// The six page file names in page order.
extern const char* const kPageNames[PAGE_COUNT];
