#include "host/rovan/engine_argument.h"

#include <stdexcept>

#include "host/rovan/collected_messages.h"
#include "host/rovan/connection_argument.h"
#include "host/rovan/open_price_list.h"
#include "hostlink/password.h"
#include "hostlink/process_state.h"
#include "platform/progress_window.h"

namespace rovan::cli {

std::unique_ptr<TGestore> RipristinaMotore(const std::string& argomento) {
  const MessaggiRaccolti messaggi;
  ProcessState& p = Processo();
  p.containerMode = true;
  p.listinoAperto = Connessione(argomento);
  auto g = std::make_unique<TGestore>(true);
  {
    // The restore reports no steps of its own: the line says what the wait is for, without a bar.
    const TOpenSplash attesa(0, 0, "Restoring the tabs of " + NomeListino(argomento));
    g->ripristina_da_database();
  }
  if (!messaggi.Testi().empty()) {
    // The engine reports a price list it cannot open only in a message; opened here, it fails by name.
    ApriListino(argomento);
    throw std::runtime_error(NomeListino(argomento) + ": " + NascondiPassword(messaggi.Testi().front()));
  }
  return g;
}

}  // namespace rovan::cli
