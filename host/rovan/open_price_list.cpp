#include "host/rovan/open_price_list.h"

#include <filesystem>
#include <stdexcept>

#include "host/rovan/collected_messages.h"
#include "host/rovan/connection_argument.h"
#include "hostlink/password.h"
#include "platform/text_utils.h"

namespace rovan::cli {
namespace {

// Whether the table can be read on the open connection.
bool TabellaLeggibile(TDMMain& dm, const std::string& tabella) {
  try {
    std::unique_ptr<TQorQuery2> q = dm.GetQuery();
    q->SQL().SetText("select * from " + tabella + " where 1=0");
    q->Open();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string NomeListino(const std::string& argomento) { return NascondiPassword(argomento); }

std::unique_ptr<TDMMain> ApriListino(const std::string& argomento) {
  auto fallito = [&](const std::string& causa) {
    return std::runtime_error(NomeListino(argomento) + ": " + NascondiPassword(causa));
  };
  auto dm = std::make_unique<TDMMain>();
  dm->SettaConnessione(Connessione(argomento), 0);
  if (dm->GetTipoListino() == TL_WEB) throw fallito("a web price list cannot be opened here");
  // The connection shows its failure in a message box as well: kept here, it would be a second line.
  const MessaggiRaccolti messaggi;
  bool connesso = false;
  try {
    connesso = dm->Connetti();
  } catch (const std::exception& e) {
    // Connected, but the options could not be read. Every driver names the table it does not find.
    const std::string causa = e.what();
    if (LowerAscii(causa).find("opzioni") != std::string::npos && !TabellaLeggibile(*dm, "opzioni"))
      throw fallito("not a price list: table opzioni missing");
    throw fallito(causa);
  }
  if (!connesso) {
    std::error_code ec;
    if (dm->GetTipoListino() == TL_SQLITE && !std::filesystem::exists(dm->Database.PathDatabase(), ec))
      throw fallito("no such file");
    throw fallito(dm->Database.UltimoErrore().empty() ? "cannot connect" : dm->Database.UltimoErrore());
  }
  return dm;
}

}  // namespace rovan::cli
