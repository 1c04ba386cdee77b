// Window calls between copies of the program, over a stream socket in the runtime folder. One
// request per connection: op, window and argument as three 32-bit words; the answer is one word.
// Both ends check that the other end runs as the same user.
#include "kernel32/instance.h"

#include "kernel32/runtime_dir.h"

#include <errno.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {
const int kAnswerTimeoutMs = 3000;

std::atomic<int (*)(int, DWORD, int)> g_handler{nullptr};
std::mutex g_serverLock;
bool g_serving = false;
// The thread that started serving; the handler may hand requests to it and wait.
std::atomic<std::thread::id> g_serving_thread{};

struct Request {
  int32_t op;
  uint32_t hwnd;
  int32_t arg;
};

bool SocketAddress(sockaddr_un* address) {
  std::string path = w32_runtime_path_for_executable("windows");
  memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, since the terminating zero needs the last byte.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool SameUser(int fd) {
  ucred peer;
  socklen_t length = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

void SetTimeouts(int fd) {
  // 3000 ms becomes 3 s and 0 µs. The limit applies to each blocking call, not to the whole
  // exchange.
  timeval limit = {kAnswerTimeoutMs / 1000, (kAnswerTimeoutMs % 1000) * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// A stream may deliver the words in pieces, so this reads on until size bytes are in. End of
// stream and a timeout both count as failure.
bool ReadAll(int fd, void* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, (char*)data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += (size_t)n;
  }
  return true;
}

// A short send counts as failure. MSG_NOSIGNAL turns a vanished peer into an error instead of a
// SIGPIPE that would end the process.
bool WriteAll(int fd, const void* data, size_t size) {
  return send(fd, data, size, MSG_NOSIGNAL) == (ssize_t)size;
}

// Connections are answered one at a time, so the timeouts also bound how long a silent client
// keeps the next one waiting.
void Serve(int listener) {
  for (;;) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    SetTimeouts(fd);
    Request request;
    if (SameUser(fd) && ReadAll(fd, &request, sizeof request)) {
      int (*handler)(int, DWORD, int) = g_handler.load();
      // With no handler the answer is -1, which the client reports just like a failed connection.
      int32_t answer = handler ? handler(request.op, request.hwnd, request.arg) : -1;
      WriteAll(fd, &answer, sizeof answer);
    }
    close(fd);
  }
}
}  // namespace

int w32_remote_window(int op, DWORD hwnd, int arg) {
  // The serving thread would ask itself, and wait on itself.
  if (g_serving_thread.load() == std::this_thread::get_id()) return -1;
  sockaddr_un address;
  if (!SocketAddress(&address)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  SetTimeouts(fd);
  Request request = {op, hwnd, arg};
  int32_t answer = -1;
  if (connect(fd, (sockaddr*)&address, sizeof address) != 0 || !SameUser(fd) ||
      !WriteAll(fd, &request, sizeof request) || !ReadAll(fd, &answer, sizeof answer) || answer < 0)
    answer = -1;
  close(fd);
  return answer;
}

void w32_serve_remote_windows(int (*handler)(int op, DWORD hwnd, int arg)) {
  g_handler.store(handler);
  std::lock_guard<std::mutex> hold(g_serverLock);
  if (g_serving || !handler) return;
  sockaddr_un address;
  if (!SocketAddress(&address)) return;
  // Only one live copy serves: the one holding the socket's lock alone. A socket file left by a
  // copy that ended is replaced.
  W32LifetimeLock lock;
  if (!w32_lifetime_lock(std::string(address.sun_path) + ".lock", &lock)) return;
  bool mine = lock.first;
  if (!mine) close(lock.fd);
  int listener = -1;
  if (mine) {
    unlink(address.sun_path);
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener >= 0 && (bind(listener, (sockaddr*)&address, sizeof address) != 0 || listen(listener, 4) != 0)) {
      close(listener);
      listener = -1;
    }
    if (listener < 0) close(lock.fd);
  }
  w32_lifetime_lock_open_gate(&lock);
  if (listener < 0) return;
  g_serving = true;
  g_serving_thread = std::this_thread::get_id();
  std::thread(Serve, listener).detach();
}
