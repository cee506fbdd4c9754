#include "host/rovan/engine_argument.h"

#include <stdexcept>

#include "host/rovan/collected_messages.h"
#include "host/rovan/connection_argument.h"
#include "host/rovan/open_price_list.h"
#include "hostlink/password.h"
#include "hostlink/process_state.h"
#include "ui/Splash1.h"

namespace rovan::cli {

std::unique_ptr<TGestore> RipristinaMotore(const std::string& argomento) {
  // The engine reports a price list it cannot open only in a message; opened first, it fails by name.
  ApriListino(argomento);
  const MessaggiRaccolti messaggi;
  ProcessState& p = Processo();
  p.containerMode = true;
  p.listinoAperto = Connessione(argomento);
  auto g = std::make_unique<TGestore>(true);
  {
    // The restore reports no steps of its own: the bar says what the wait is for.
    TOpenSplash avanzamento(0, 2, "Restoring the tabs of " + NomeListino(argomento));
    g->ripristina_da_database();
    avanzamento.SetPosition(2);
  }
  if (!messaggi.Testi().empty())
    throw std::runtime_error(NomeListino(argomento) + ": " + NascondiPassword(messaggi.Testi().front()));
  return g;
}

}  // namespace rovan::cli
