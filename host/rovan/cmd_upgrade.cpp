// rovan upgrade CONNECTION [--trial] [--report FILE] [--prescript FILE]: an Access or SQL Server price list
// brought to the current structure, and the report of its steps.
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/rovan/collected_messages.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"
#include "platform/atomic_file.h"
#include "storage/aggiorna_struttura.h"

namespace rovan::cli {
namespace {

int Upgrade(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(
      args,
      {.posizionali = {"CONNECTION"}, .obbligatori = 1, .flag = {"--trial"}, .testi = {"--report", "--prescript"}});
  const std::string& argomento = letti.posizionali[0];
  const bool prova = letti.Flag("--trial");
  const std::unique_ptr<TDMMain> dm = ApriListino(argomento);
  std::string msg;
  std::vector<std::string> prescript;
  {
    const MessaggiRaccolti messaggi;  // the refusal of an SQLite price list becomes the line of failure
    AggiornaStruttura(*dm, msg, prescript, !prova);
    if (!messaggi.Testi().empty()) throw std::runtime_error(NomeListino(argomento) + ": " + messaggi.Testi().front());
  }
  // The report's lines end in CR LF, as its file keeps them; on the standard output they are lines of ours.
  std::string righe;
  for (char c : msg)
    if (c != '\r') righe += c;
  std::fputs(righe.c_str(), stdout);
  if (const std::string file = letti.Testo("--report"); !file.empty()) WriteFileAtomicallyOrThrow(file, msg);
  if (const std::string file = letti.Testo("--prescript"); !file.empty()) {
    std::string script;
    for (const std::string& voce : prescript) script += voce + "\r\n";
    WriteFileAtomicallyOrThrow(file, script);
  }
  if (prova) std::printf("trial: nothing was changed\n");
  return 0;
}

}  // namespace

extern const Comando kComandoUpgrade{
    "upgrade", "CONNECTION [--trial] [--report FILE] [--prescript FILE]",
    "brings an Access or SQL Server price list to the current structure and prints the report of its steps; "
    "--trial changes nothing, --report and --prescript write the report and the script of the steps that ran",
    Upgrade};

}  // namespace rovan::cli
