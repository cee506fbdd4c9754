// rovan find CONNECTION PATTERN [--descrizioni] [--max N]: the codes a search finds, in the order found,
// one a line: code, tab id and description separated by tabs.
#include <cstdio>
#include <limits>

#include "engine/URovanCodici.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/engine_argument.h"
#include "hostlink/process_state.h"
#include "hostlink/riferimento.h"

namespace rovan::cli {
namespace {

int Find(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(
      args, {.posizionali = {"CONNECTION", "PATTERN"}, .obbligatori = 2, .flag = {"--descrizioni"}, .numeri = {{"--max", std::numeric_limits<int>::max()}}});
  const int64_t massimo = letti.Numero("--max", 0);
  std::unique_ptr<TGestore> g = RipristinaMotore(letti.posizionali[0]);
  Processo().massimoRicerca = static_cast<int>(massimo);
  Rif<TRovanCodici> trovati(new TRovanCodici);
  g->FindCodici(*trovati, letti.posizionali[1], letti.Flag("--descrizioni"));
  for (int32_t i = 0; i < trovati->Count(); ++i) {
    const TCodiceListino* e = trovati->CodiceListino(i);
    std::printf("%s\t%d\t%s\n", std::string(e->codice()).c_str(), e->m_IdLinguetta, std::string(e->descrizione()).c_str());
  }
  return 0;
}

}  // namespace

extern const Comando kComandoFind{"find", "CONNECTION PATTERN [--descrizioni] [--max N]",
                                  "the codes (or descriptions) matching a pattern with *, ? and [sets]", Find};

}  // namespace rovan::cli
