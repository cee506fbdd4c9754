// Makes writes beyond a size fail for a scope, as they fail on a full disk: the process's file size limit
// is lowered and its signal ignored, so that a write past the limit stops short and the next one fails
// with EFBIG. Both are restored after. Tests run as root, where a folder without write rights would not
// refuse anything.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace rovan::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old_) != 0) throw std::runtime_error("getrlimit failed");
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit lower{bytes, old_.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &lower) != 0) throw std::runtime_error("setrlimit failed");
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace rovan::test
