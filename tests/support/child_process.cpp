/*
 * Forks a child into a process group whose id is the child's pid, so that a signal to -pid_
 * reaches the group. The value of pid_ is the state: positive in the parent, 0 in the child, -1
 * with no process or after a failed fork, and only a positive one is waited for or killed. Once
 * reaped_ is set, status_ keeps the result and waitpid is not called again.
 */
#include "child_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

ChildProcess ChildProcess::Fork() {
  ChildProcess child;
  const pid_t parent = getpid();
  child.pid_ = fork();
  if (child.pid_ == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);  // the test process went before the request took
  } else if (child.pid_ > 0) {
    setpgid(child.pid_, child.pid_);  // either side may come first
  }
  return child;
}

// The source is left at -1, so its destructor does not kill the group that moved here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), reaped_(other.reaped_), status_(other.status_) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    EndGroup();
    pid_ = std::exchange(other.pid_, -1);
    reaped_ = other.reaped_;
    status_ = other.status_;
  }
  return *this;
}

ChildProcess::~ChildProcess() { EndGroup(); }

bool ChildProcess::Ended(int* pStatus) {
  if (!Started()) return false;
  if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
  if (reaped_ && pStatus) *pStatus = status_;
  return reaped_;
}

int ChildProcess::Wait() {
  if (Started() && !reaped_) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  return status_;
}

void ChildProcess::Kill() {
  if (!Started()) return;
  kill(-pid_, SIGKILL);  // what it started in its group too, even after it ended
  if (!reaped_) kill(pid_, SIGKILL);
  Wait();
}

void ChildProcess::EndGroup() {
  if (Started()) Kill();
}
