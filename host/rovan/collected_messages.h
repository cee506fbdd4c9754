// The messages the system shows while a command opens or restores a price list, kept instead of printed:
// the command turns the first into its one line of failure. Progress still shows on a terminal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace rovan::cli {

// Installs the keeping services for its lifetime and restores the previous ones after it.
class MessaggiRaccolti {
 public:
  MessaggiRaccolti();
  ~MessaggiRaccolti();
  MessaggiRaccolti(const MessaggiRaccolti&) = delete;
  MessaggiRaccolti& operator=(const MessaggiRaccolti&) = delete;

  // The texts of the message boxes shown so far, each on one line (its line breaks become ": ").
  const std::vector<std::string>& Testi() const { return testi_; }

 private:
  class Console;
  std::vector<std::string> testi_;
  std::unique_ptr<UiServices> precedenti_;
};

}  // namespace rovan::cli
