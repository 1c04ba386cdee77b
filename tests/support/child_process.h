// A process a test forks, in a process group of its own. The group is killed and reaped when
// the object goes, whether the test passed, failed or returned early, and the kernel kills the
// child if the test process dies first (a crash, a timeout's kill).
#pragma once

#include <sys/types.h>

class ChildProcess {
 public:
  // Forks. In the child IsChild() is true and the object does nothing when it goes.
  static ChildProcess Fork();
  // No process yet: a place for one started later.
  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  bool IsChild() const { return pid_ == 0; }
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // True once the child has ended; its wait status in *pStatus.
  bool Ended(int* pStatus);
  // Waits for the child to end and returns its wait status (also after Kill).
  int Wait();
  // Kills the child's whole group and reaps the child.
  void Kill();

 private:
  void EndGroup();
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};
