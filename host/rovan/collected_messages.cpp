/*
 * Keeps the message boxes shown while a MessaggiRaccolti lives. Its constructor installs a Console
 * that flattens each text to one line into testi_ and gives the default answer. Its destructor
 * reinstalls the services that were in place before.
 */
#include "host/rovan/collected_messages.h"

namespace rovan::cli {
namespace {

std::string SuUnaRiga(const std::string& testo) {
  std::string riga;
  for (size_t i = 0; i < testo.size(); ++i) {
    if (testo[i] != '\r' && testo[i] != '\n') {
      riga += testo[i];
    } else if (testo[i] == '\n' || i + 1 == testo.size() || testo[i + 1] != '\n') {
      riga += ": ";  // "\r\n", "\n" and a lone "\r" each end one line
    }
  }
  while (riga.ends_with(": ")) riga.resize(riga.size() - 2);
  return riga;
}

}  // namespace

class MessaggiRaccolti::Console : public ConsoleUi {
 public:
  explicit Console(std::vector<std::string>& testi) : testi_(testi) {}
  ModalResult MessageBox(const MessageBoxRequest& request) override {
    testi_.push_back(SuUnaRiga(request.text));
    return DefaultAnswer(request);
  }

 private:
  std::vector<std::string>& testi_;
};

MessaggiRaccolti::MessaggiRaccolti() : precedenti_(InstallUi(std::make_unique<Console>(testi_))) {}

MessaggiRaccolti::~MessaggiRaccolti() { InstallUi(std::move(precedenti_)); }

}  // namespace rovan::cli
