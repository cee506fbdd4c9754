/*
 * Links the items listed on sheet "Generici" to characteristic and value pairs of the price list.
 * ImportaExcelGenericiNew counts the sheet's rows for the progress bar and opens the sheet
 * forward-only. Coppie then consumes the two header rows to resolve the pairs, leaving the same
 * cursor on the first item row for Importa. Importa first removes those characteristics' links on
 * non-generic items, then walks the rows in batched transactions. It counts into the shared
 * EsitoGenerici, which the closing message reports.
 */
#include "exchange/generic_import.h"

#include <memory>
#include <vector>

#include "exchange/spreadsheet_session.h"
#include "platform/progress_window.h"
#include "platform/text_utils.h"
#include "platform/ui_services.h"
#include "storage/classification_records.h"
#include "storage/database_error.h"
#include "storage/dm_statements.h"

namespace rovan {
namespace {

// A header cell: the text before its first "(", trimmed.
std::string NomeIntestazione(const std::string& testo) { return Trim(testo.substr(0, testo.find('('))); }

std::string Cella(TQorQuery2& q, int colonna) { return Trim(q.Fields(colonna).AsString()); }

// A characteristic key and the value key that the second header row sets under it, in the same
// column.
struct Coppia {
  int caratt;
  int valore;
};

// The pairs the two header rows name: characteristics up to the first unknown one, values up to the first
// unknown one among those. Empty when the lists are empty or differ in length.
std::vector<Coppia> Coppie(TDMMain& dm, TQorQuery2& q) {
  std::vector<int> caratt, valori;
  if (q.Eof()) return {};
  // Names start at column 3, after the operation, code and description columns. The first name
  // that resolves to 0 ends the scan, so known names after it are ignored.
  for (int c = 3; c < q.FieldCount(); ++c) {
    const int codice = CodiceCarattGenerici(dm, NomeIntestazione(q.Fields(c).AsString()));
    if (codice == 0) break;
    caratt.push_back(codice);
  }
  // Moves to the row of value names; both Next calls together leave the cursor on the first item
  // row, where Importa begins.
  q.Next();
  if (q.Eof()) return {};
  for (size_t i = 0; i < caratt.size(); ++i) {
    const int codice = CodiceValoreGenerici(dm, caratt[i], NomeIntestazione(q.Fields(3 + static_cast<int>(i)).AsString()));
    if (codice == 0) break;
    valori.push_back(codice);
  }
  q.Next();
  // For example, four known characteristics with a value resolved for only three make the sizes
  // differ, so nothing is returned and the caller shows "Caratteristiche o valori errati".
  if (caratt.empty() || caratt.size() != valori.size()) return {};
  std::vector<Coppia> coppie;
  for (size_t i = 0; i < caratt.size(); ++i) coppie.push_back({caratt[i], valori[i]});
  return coppie;
}

// Removes the links of the listed characteristics on non-generic items, then links the items of the rows.
void Importa(TDMMain& dm, SessioneCartella& sessione, TQorQuery2& righe, const std::vector<Coppia>& coppie, int totale,
             EsitoGenerici& esito) {
  TransazioniABlocchi transazioni(dm);
  for (const Coppia& c : coppie) {
    // The join form of DELETE is refused by some engines (SQLite among them); this one removes the same
    // links on every engine.
    auto q = QueryDelModulo(dm);
    q->SQL().SetText("delete from legami where CodCaratt = :CodCaratt "
                     " and Codice in (select Codice from composti where Generico=0)");
    q->SetParamByName("CodCaratt", c.caratt, ftInteger);
    q->EseguiSQL(true);
  }
  sessione.Avanzamento(totale - 3);
  // The four statements get their SQL once and are only rebound on each row.
  auto elimina = QueryDelModulo(dm), inserisci = QueryDelModulo(dm), esiste = QueryDelModulo(dm),
       legame = QueryDelModulo(dm);
  elimina->SQL().SetText("delete from composti where Codice=:Codice ");
  inserisci->SQL().SetText("insert into composti (Codice, Modello, DescrEstesa) values(:Codice, '_', :DescrEstesa) ");
  esiste->SQL().SetText("select Codice from composti where Codice = :Codice");
  legame->SQL().SetText("insert into legami values (:Codice, '_', :CodCaratt, :CodValori)");
  // FineRiga sits in the loop increment, so rows skipped with continue also count towards a batch.
  for (; !righe.Eof(); righe.Next(), transazioni.FineRiga()) {
    StepSplash(1);
    // A row with fewer than two columns ends the whole loop, not just that row.
    if (righe.FieldCount() < 2) break;
    const std::string codice = Cella(righe, 1);
    if (codice.empty()) continue;
    const std::string operazione = Cella(righe, 0);
    if (operazione == "2") {
      elimina->SetParamByName("Codice", codice, ftString);
      elimina->EseguiSQL(true);
      inserisci->SetParamByName("Codice", codice, ftString);
      inserisci->SetParamByName("DescrEstesa", righe.FieldCount() > 2 ? Cella(righe, 2) : std::string(), ftString);
      inserisci->EseguiSQL(true);
    } else if (operazione == "1" || operazione.empty()) {
      esiste->Close();
      esiste->SetParamByName("Codice", codice, ftString);
      // An item that is not found is logged as missing and is counted neither in daImportare nor
      // in inseriti.
      if (!esiste->preparaQuery0()) {
        sessione.Log("Fallito inserimento Codice " + codice + " - Codice mancante ");
        continue;
      }
      esiste->Close();
    } else {
      continue;
    }
    ++esito.daImportare;
    bool tutti = true;
    for (size_t i = 0; i < coppie.size(); ++i) {
      const int colonna = 3 + static_cast<int>(i);
      // Column 3+i belongs to pair i, as in Coppie; only "X" in any case links, and columns past
      // the row's end are skipped.
      if (colonna >= righe.FieldCount() || !EqualsNoCase(Cella(righe, colonna), "X")) continue;
      try {
        legame->SetParamByName("Codice", codice, ftString);
        legame->SetParamByName("CodCaratt", coppie[i].caratt, ftInteger);
        legame->SetParamByName("CodValori", coppie[i].valore, ftInteger);
        legame->Esegui();
      } catch (const DatabaseError& e) {
        sessione.Log("Fallito inserimento Codice " + codice + " - Eccezione: " + e.what());
        tutti = false;
      }
    }
    if (tutti) ++esito.inseriti;
  }
}

}  // namespace

EsitoGenerici ImportaExcelGenericiNew(TDMMain& dm, const std::string& nomeFileExcel) {
  EsitoGenerici esito;
  SessioneCartella sessione(dm, nomeFileExcel, "Importazione file Excel ", "Caricamento file Excel in corso");
  // The message reads esito when chiudi is called, so every exit reports the counts reached so
  // far.
  const auto chiudi = [&] {
    sessione.Chiudi("Importazione completata, Inseriti " + std::to_string(esito.inseriti) + " codici su " +
                        std::to_string(esito.daImportare) + " da importare  " + "\r" +
                        "Vuoi visualizzare il file di log per maggiori informazioni?",
                    "");
  };
  if (!sessione.Connetti()) {
    chiudi();
    return esito;
  }
  std::unique_ptr<TQorQuery2> righe = dm.connXls.GetQuery();
  int totale = 0;
  std::vector<Coppia> coppie;
  // A failure while counting or reading the headers is logged and leaves coppie empty, which leads
  // to the error message below.
  try {
    righe->SQL().SetText("select count(*) as tot from [Generici$]");
    righe->Open();
    totale = static_cast<int>(righe->Fields(0).AsInteger());
    righe->Close();
    righe->SQL().SetText("select * from [Generici$]");
    righe->OpenForwardOnly();
    coppie = Coppie(dm, *righe);
  } catch (const DatabaseError& e) {
    sessione.Log(e.what());
  }
  if (coppie.empty()) {
    righe.reset();
    Ui().MessageBox({"Caratteristiche o valori errati", "Rovan", MsgButtons::Ok, MsgIcon::Error, 0});
    chiudi();
    return esito;
  }
  // Set only after the headers resolved to at least one pair.
  esito.letto = true;

  Importa(dm, sessione, *righe, coppie, totale, esito);
  righe.reset();
  chiudi();
  return esito;
}

}  // namespace rovan
