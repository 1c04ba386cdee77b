// MIDI short messages on their way from the senders to the renderer, in order. The senders take
// a lock among themselves; the renderer takes none, so a sender never waits for a block to be
// rendered and the renderer never waits for a sender.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <mutex>

class MidiQueue {
 public:
  static constexpr uint32_t RESET = 0;  // an entry that turns every note off; no message is 0
  // An ordinary message is refused once this many entries wait. A reset always finds room: two
  // in a row are kept as one, so at most one is added after the last message taken.
  static constexpr size_t MAX_WAITING = 4096;

  bool Push(uint32_t dwMsg) {  // false: full or closed
    std::lock_guard<std::mutex> hold(sendLock_);
    if (!bOpen_) return false;
    size_t nWrite = write_.load(std::memory_order_relaxed);
    if (nWrite - read_.load(std::memory_order_acquire) >= MAX_WAITING) return false;
    Append(nWrite, dwMsg);
    return true;
  }

  void PushReset() {
    std::lock_guard<std::mutex> hold(sendLock_);
    if (!bOpen_) return;
    size_t nWrite = write_.load(std::memory_order_relaxed);
    if (nWrite != read_.load(std::memory_order_acquire) && ring_[(nWrite - 1) % SIZE] == RESET) return;
    Append(nWrite, RESET);
  }

  // The renderer: hands every waiting entry to apply, oldest first.
  template <class Apply>
  void Drain(Apply apply) {
    size_t nRead = read_.load(std::memory_order_relaxed);
    size_t nWrite = write_.load(std::memory_order_acquire);
    for (; nRead != nWrite; nRead++) apply(ring_[nRead % SIZE]);
    read_.store(nRead, std::memory_order_release);
  }

  // Each drops what waits, and the queue takes messages from then on or refuses them. Called
  // where Drain could be, never at the same time as it.
  void Open() { Reset(true); }
  void Close() { Reset(false); }

 private:
  static constexpr size_t SIZE = MAX_WAITING + 1;

  void Reset(bool bOpen) {
    std::lock_guard<std::mutex> hold(sendLock_);
    bOpen_ = bOpen;
    read_.store(write_.load(std::memory_order_relaxed), std::memory_order_release);
  }

  void Append(size_t nWrite, uint32_t dwEntry) {
    ring_[nWrite % SIZE] = dwEntry;
    write_.store(nWrite + 1, std::memory_order_release);
  }

  std::mutex sendLock_;
  bool bOpen_ = false;  // guarded by sendLock_
  std::atomic<size_t> write_{0};  // entries ever added
  std::atomic<size_t> read_{0};   // entries ever taken
  uint32_t ring_[SIZE] = {};
};
