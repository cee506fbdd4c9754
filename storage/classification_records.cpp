/*
 * Runs the classification's record statements: characteristics (caratt), their values (valori),
 * relations from values to characteristics (ragni2) and groups (gruppi). Most look-ups go through
 * SeErrore, which turns a thrown std::exception into the function's not-found value. They read
 * through PrimoIntero, which opens a query and reads one integer from its first row. Descriptions
 * are bound as parameters or quoted with QuoteLiteral, while numbers are concatenated with
 * std::to_string. New keys are the table's maximum plus one, read just before the insert.
 */
#include "storage/classification_records.h"

#include <memory>
#include <utility>

#include "storage/dm_statements.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"

namespace rovan {
namespace {

// A new query with the text sql.
std::unique_ptr<TQorQuery2> Query(TDMMain& dm, const std::string& sql) {
  // Each call gets its own query. In a call like PrimoIntero(*Query(...)), the temporary
  // unique_ptr lives until the full expression ends, so the query outlives PrimoIntero.
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText(sql);
  return q;
}

// Opens q and reads the first row's column (the first column when colonna is null); seVuota without rows.
int PrimoIntero(TQorQuery2& q, int seVuota, const char* colonna = nullptr) {
  q.Open();
  if (q.isEmpty()) return seVuota;
  // Only the first row is read, and the 64-bit-or-wider AsInteger result is narrowed to int.
  return static_cast<int>((colonna != nullptr ? q.FieldByName(colonna) : q.Fields(0)).AsInteger());
}

// What f returns, or seErrore when it throws: look-ups answer "not found" on a failed query.
template <typename F>
auto SeErrore(decltype(std::declval<F>()()) seErrore, F f) {
  try {
    return f();
  } catch (const std::exception&) {
    // Only exceptions derived from std::exception are caught; anything else propagates.
    return seErrore;
  }
}

}  // namespace

int GetNextCodiceValori(TDMMain& dm) {
  // Max is null on an empty table, which reads as 0.
  return SeErrore(-1, [&] { return PrimoIntero(*Query(dm, "select Max(Codice)+1 from valori "), 0); });
}

int GetNextOrdineValori(TDMMain& dm, int codice) {
  return SeErrore(-1, [&] {
    // For example, values of the characteristic at Ordine 0, 1 and 2 give 3.
    auto q = Query(dm, "select Max(Ordine)+1 from valori where Caratt= :cod ");
    q->SetParamByName("cod", codice, ftInteger);
    return PrimoIntero(*q, 0);
  });
}

int CreaGruppoCarattFiglie(TDMMain& dm, const std::string& descCarat, int idxGrpImp) {
  return SeErrore(-1, [&] {
    // For example, characteristic keys up to 7 give codice 8, which is inserted and then returned.
    const int codice = PrimoIntero(*Query(dm, "select Max(Codice)+1 from caratt "), 0);
    auto q = Query(dm, " insert into caratt (Codice, Descrizione, Gruppo, Vis)  values (" + std::to_string(codice) +
                           ", " + QuoteLiteral(descCarat) + ", " + std::to_string(idxGrpImp) + ", 1) ");
    // A false result from the insert gives -1, and the key is not returned.
    return q->EseguiSQL(true) ? codice : -1;
  });
}

int GetIdxCarattFiglie(TDMMain& dm, const std::string& descCaratPadre) {
  auto q = Query(dm, "select Codice from caratt WHERE Descrizione= :desCaratPadre");
  q->SetParamByName("desCaratPadre", descCaratPadre, ftString);
  // This call is not wrapped in SeErrore, so query errors reach the caller.
  return PrimoIntero(*q, -1);
}

bool IsPrimaria(TDMMain& dm, const std::string& descCaratt) {
  return SeErrore(false, [&] {
    // The statement is prepared once and held by dm. Both parameters are rebound on every call.
    TQorQuery2& q = Preparata(dm.qrIsPrimaria());
    q.SetParamByName("_carPri", dm.GetIdxPrimaria(), ftInteger);
    q.SetParamByName("_desc", descCaratt, ftString);
    q.Open();
    return !q.isEmpty();
  });
}

bool CercaCarattValore(TDMMain& dm, const std::string& desCaratt, const std::string& desValore, int& codValore,
                       int& codCaratt) {
  return SeErrore(false, [&] {
    // select * is read through the Codice column by name; -1 means no such characteristic.
    const int caratt = PrimoIntero(*Query(dm, "select * from caratt where Descrizione=" + QuoteLiteral(desCaratt)), -1, "Codice");
    if (caratt == -1) return false;
    // codCaratt is written before the value look-up, so it stays set when only the value is
    // missing. Neither output changes when the characteristic is missing.
    codCaratt = caratt;
    const int valore = PrimoIntero(*Query(dm, "select * from valori where Descrizione=" + QuoteLiteral(desValore) +
                                                  " and Caratt=" + std::to_string(caratt)),
                                   -1, "Codice");
    if (valore == -1) return false;
    codValore = valore;
    return true;
  });
}

int CodiceCarattGenerici(TDMMain& dm, const std::string& descrizione) {
  return SeErrore(0, [&] {
    auto q = Query(dm,
                   "select c.Codice from caratt c  inner join gruppi g on g.Codice = c.Gruppo   where "
                   "g.Descrizione='GENERICI' and c.Descrizione = :Descrizione");
    q->SetParamByName("Descrizione", descrizione, ftString);
    return PrimoIntero(*q, 0);
  });
}

int CodiceValoreGenerici(TDMMain& dm, int caratt, const std::string& descrizione) {
  return SeErrore(0, [&] {
    auto q = Query(dm,
                   "select v.Codice from valori v  inner join caratt c on c.Codice = v.Caratt  inner join gruppi g "
                   "on g.Codice = c.Gruppo  where v.Caratt=:Caratt and v.Descrizione = :Descrizione  and "
                   "g.Descrizione='GENERICI' ");
    q->SetParamByName("Caratt", caratt, ftInteger);
    q->SetParamByName("Descrizione", descrizione, ftString);
    return PrimoIntero(*q, 0);
  });
}

int CarattRagni2(TDMMain& dm, int codValore) {
  return SeErrore(-1, [&] {
    // Takes the first ragni2 row for the value even if its characteristic no longer exists.
    // CarattCartelle differs by joining caratt.
    return PrimoIntero(*Query(dm, "select * from ragni2 where CodValore = " + std::to_string(codValore)), -1, "CodCaratt");
  });
}

int CarattCartelle(TDMMain& dm, int codValore) {
  return SeErrore(-1, [&] {
    // The inner join skips relations whose characteristic was deleted.
    return PrimoIntero(*Query(dm, "SELECT ragni2.CodCaratt from ragni2 inner join caratt on caratt.Codice = "
                                  "ragni2.CodCaratt where ragni2.CodValore=" + std::to_string(codValore)),
                       -1);
  });
}

int CreaCarattSecondaria(TDMMain& dm, int codValore, std::string& errore) {
  // Max is null on an empty table, which reads as 0: the first key is then 1.
  const int codice = PrimoIntero(*Query(dm, "select Max(Codice) from caratt"), 0) + 1;
  // Clears relations to keys not in caratt, so the new key starts with no stale ragni2 rows. It
  // must run before the insert.
  dm.eseguiQuery("delete from ragni2 where CodCaratt>=" + std::to_string(codice));
  // The group is taken from the first row the engine returns from gruppi.
  const int gruppo = PrimoIntero(*Query(dm, "select Codice from gruppi"), -1);
  if (gruppo < 0) {
    errore = "Nessun gruppo trovato";
    return -1;
  }
  auto q = Query(dm, "insert into caratt (Codice, Descrizione, Gruppo) values (:Codice, :Descrizione, :Gruppo)");
  q->SetParamByName("Codice", codice, ftInteger);
  q->SetParamByName("Descrizione", "Sec" + std::to_string(codValore), ftString);
  q->SetParamByName("Gruppo", gruppo, ftInteger);
  q->EseguiSQL(true);
  dm.eseguiQuery("insert into ragni2 (CodValore, CodCaratt) values (" + std::to_string(codValore) + "," +
                 std::to_string(codice) + ")");
  return codice;
}

bool CercaValore(TDMMain& dm, const std::string& descrizione, int& codice, int& caratt) {
  // Query errors propagate. When several values share the description, only the first row is used.
  auto q = Query(dm, "select Codice, Caratt from valori where Descrizione=" + QuoteLiteral(descrizione));
  q->Open();
  if (q->isEmpty()) return false;
  codice = static_cast<int>(q->FieldByName("Codice").AsInteger());
  caratt = static_cast<int>(q->FieldByName("Caratt").AsInteger());
  return true;
}

int CodiceValore(TDMMain& dm, int caratt, const std::string& descrizione) {
  return SeErrore(-1, [&] {
    return PrimoIntero(*Query(dm, "SELECT Codice from valori where Caratt=" + std::to_string(caratt) +
                                      " and Descrizione=" + QuoteLiteral(descrizione)),
                       -1);
  });
}

bool InserisciValore(TDMMain& dm, int codice, const std::string& descrizione, int caratt, int ordine) {
  auto q = Query(dm, "insert into valori (Codice, Descrizione, Caratt, Ordine) values (:Codice, :Descrizione, "
                     ":Caratt, :Ordine)");
  q->SetParamByName("Codice", codice, ftInteger);
  q->SetParamByName("Descrizione", descrizione, ftString);
  q->SetParamByName("Caratt", caratt, ftInteger);
  q->SetParamByName("Ordine", ordine, ftInteger);
  return q->EseguiSQL(true);
}

bool SalvaTraduzioneValore(TDMMain& dm, int codValore, int posizione, const std::string& descrizione) {
  // Position 0 updates Descrizione. Other positions use the column schema::ColonnaTraduzione names
  // for them.
  const std::string colonna = posizione == 0 ? "Descrizione" : schema::ColonnaTraduzione(posizione);
  auto q = Query(dm, "update valori set " + colonna + "=:descrizione where Codice=:Codice");
  // Bound as a wide string, unlike the ftString descriptions elsewhere.
  q->SetParamByName("descrizione", descrizione, ftWideString);
  q->SetParamByName("Codice", codValore, ftInteger);
  return q->EseguiSQL(true);
}

void EliminaValoreCartella(TDMMain& dm, int codCaratt, int codValore) {
  const std::string valore = std::to_string(codValore);
  // The order is links and relations, then the value, then orphaned characteristics. Each
  // eseguiQuery runs on its own.
  dm.eseguiQuery("delete from legami where  CodCaratt=" + std::to_string(codCaratt) + " and CodValori=" + valore);
  dm.eseguiQuery("delete from ragni2 where  CodValore=" + valore);
  dm.eseguiQuery("delete from valori where  Codice=" + valore);
  // Every characteristic left without values is deleted, not only codCaratt, except the one
  // GetIdxPrimaria returns.
  dm.eseguiQuery("delete from caratt where caratt.Codice in ( select caratt.Codice from caratt left join valori on "
                 "caratt.Codice = valori.Caratt where valori.Codice is NULL and caratt.Codice<>" +
                 std::to_string(dm.GetIdxPrimaria()) + " )");
}

}  // namespace rovan
