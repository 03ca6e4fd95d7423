// Instructions executed in user space by this thread, from the processor's
// counters through perf_event_open. Where the machine or its settings offer
// no counter, `available()` is false and the benchmark prints no figure.
#pragma once

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace zx::bench {

class InstructionCounter {
 public:
  InstructionCounter() : InstructionCounter(0, false) {}
  // The instructions of process `pid` (0: this thread); with `fromExec`
  // counting from its next exec on, by itself.
  InstructionCounter(pid_t pid, bool fromExec) {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.disabled = 1;
    attr.enable_on_exec = fromExec ? 1 : 0;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, pid, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (fd_ >= 0) ::close(fd_);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  InstructionCounter(InstructionCounter&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstructionCounter& operator=(InstructionCounter&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  // The count so far, without stopping it; -1 when there is no counter.
  long long count() const {
    long long n = 0;
    if (fd_ < 0 || ::read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return -1;
    return n;
  }

  bool available() const { return fd_ >= 0; }
  void start() {
    if (fd_ < 0) return;
    ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  // The instructions since start().
  std::uint64_t stop() {
    if (fd_ < 0) return 0;
    ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t count = 0;
    if (::read(fd_, &count, sizeof count) != sizeof count) return 0;
    return count;
  }

 private:
  int fd_ = -1;
};

}  // namespace zx::bench
