// Running a piece of work in a child process under a memory limit, and measuring the memory it took.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define ROVAN_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROVAN_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace rovan::test {

struct ChildOutcome {
  bool finished = false;  // the work returned: no crash, no exception (a refused allocation included)
  bool result = false;    // what it returned
  long grownKb = 0;       // how much its peak resident memory grew while it ran
};

// A field of /proc/self/status in kB ("VmSize", "VmHWM"); 0 when missing.
inline long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long value = 0;
  while (status >> name) {
    if (name == field + ":" && status >> value) return value;
    status.ignore(4096, '\n');
  }
  return 0;
}

// The work runs in a child process whose address space may grow by at most limitBytes, so that a
// regression fails the test instead of taking the machine's memory. Under AddressSanitizer, which
// reserves terabytes of address space, no limit is set: the peak growth still tells.
inline ChildOutcome RunUnderMemoryLimit(const std::function<bool()>& work, std::size_t limitBytes) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
#ifdef ROVAN_TEST_ADDRESS_SANITIZER
    static_cast<void>(limitBytes);
#else
    const rlim_t size = static_cast<rlim_t>(StatusKb("VmSize")) * 1024 + limitBytes;
    const rlimit limit{size, size};
    setrlimit(RLIMIT_AS, &limit);
#endif
    ChildOutcome outcome;
    const long before = StatusKb("VmHWM");
    try {
      outcome.result = work();
      outcome.finished = true;
    } catch (...) {
    }
    outcome.grownKb = StatusKb("VmHWM") - before;
    const ssize_t written = write(fds[1], &outcome, sizeof outcome);
    _exit(written == sizeof outcome ? 0 : 1);  // no exit handlers: they belong to the parent
  }
  close(fds[1]);
  ChildOutcome outcome;
  const bool received = pid > 0 && read(fds[0], &outcome, sizeof outcome) == sizeof outcome;
  close(fds[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return received ? outcome : ChildOutcome{};
}

}  // namespace rovan::test
