// rovan info CONNECTION: what a price list is and holds.
#include <cstdio>

#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"
#include "hostlink/password.h"
#include "storage/dm_main.h"
#include "storage/schema.h"

namespace rovan::cli {
namespace {

// Gives the enum name of the kind for printing; a value matching none of the four cases leaves the
// switch and gives "?".
const char* NomeTipo(TTipoListino t) {
  switch (t) {
    case TL_SQLSERVER: return "TL_SQLSERVER";
    case TL_ACCESS: return "TL_ACCESS";
    case TL_WEB: return "TL_WEB";
    case TL_SQLITE: return "TL_SQLITE";
  }
  return "?";
}

int Info(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION"}, .obbligatori = 1});
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  TDMMain& dm = *listino;
  std::printf("kind: %s\n", NomeTipo(dm.GetTipoListino()));
  // The label goes through NascondiPassword before it is printed.
  std::printf("DesDBListino: %s\n", NascondiPassword(dm.DesDBListino()).c_str());
  std::printf("table version: %d\n", dm.GetVersioneTabelle());
  std::printf("primary characteristic: %d\n", dm.GetIdxPrimaria());
  // The languages are joined as code=position description, separated by commas, for example "it=0
  // Italiano, en=1 English"; with no language the line ends after the colon.
  std::string lingue;
  for (const TLingua& l : dm.lingue().lingue())
    lingue += (lingue.empty() ? "" : ", ") + l.m_codice + "=" + std::to_string(l.m_posizione) + " " + l.m_descrizione;
  std::printf("languages: %s\n", lingue.c_str());
  // Each table gets a fresh query. A count query that throws is printed as missing and the loop
  // goes on, so one absent table does not stop the rest of the list.
  for (const std::string& tabella : schema::Tabelle()) {
    std::unique_ptr<TQorQuery2> q = dm.GetQuery();
    q->SQL().SetText("select count(*) from " + tabella);
    try {
      q->Open();
      std::printf("%s: %lld\n", tabella.c_str(), static_cast<long long>(q->Fields(0).AsInteger()));
    } catch (const std::exception&) {
      std::printf("%s: missing\n", tabella.c_str());
    }
  }
  return 0;
}

}  // namespace

extern const Comando kComandoInfo{"info", "CONNECTION",
                                  "the kind, label, table version, primary characteristic, languages and the "
                                  "rows of each table of a price list (a connection string, or an SQLite file)",
                                  Info};

}  // namespace rovan::cli
