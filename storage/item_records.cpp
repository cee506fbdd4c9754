/*
 * Edits items across the tables that hold them, such as composti, infcomp, infaus, legami and
 * OrdineCodici, through the data module's prepared statements or short-lived queries. The table
 * version from dm.GetVersioneTabelle decides whether columns such as DataCreazione and TipoBitMap,
 * table attributi, and the extended ordering values are written. Functions that add a detail
 * insert its row when missing and then update it. Deletion removes dependent rows before the
 * composti row. Failure mostly comes back as false, sometimes with a text in err or errore.
 */
#include "storage/item_records.h"

#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "hostlink/gestionale.h"
#include "platform/file_extension.h"
#include "platform/text_utils.h"
#include "storage/dm_statements.h"
#include "storage/item_pictures.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"

namespace rovan {
namespace {

// Whether nome names a file: the editing operations take an empty or missing file name as none.
bool FilePresente(const std::string& nome) { return !nome.empty() && std::filesystem::is_regular_file(nome); }

}  // namespace


// The milliseconds are left at 0 so DateTime::ToText writes no .mmm part. tm_year counts from 1900
// and tm_mon from 0, hence the +1900 and +1; localtime_r is the POSIX call.
DateTime AdessoSenzaMillisecondi() {
  const std::time_t t = std::time(nullptr);
  std::tm locale{};
  localtime_r(&t, &locale);
  return DateTime{static_cast<int16_t>(locale.tm_year + 1900), static_cast<uint8_t>(locale.tm_mon + 1),
                  static_cast<uint8_t>(locale.tm_mday),        static_cast<uint8_t>(locale.tm_hour),
                  static_cast<uint8_t>(locale.tm_min),         static_cast<uint8_t>(locale.tm_sec),
                  0};
}

// Any query error reads as no item, so callers report the code as not found.
bool EsisteComposto(TDMMain& dm, const std::string& cod) {
  try {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
    q->SQL().SetText("select * from composti where Codice =" + QuoteLiteral(cod));
    q->Open();
    return !q->isEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

// Dependent rows go first and composti last. Table attributi is included only when HaAttributi
// accepts the table version. The result is always -1.
int eliminaComposto(TDMMain& dm, const std::string& cod) {
  const std::string codice = QuoteLiteral(cod);
  for (const char* tabella : {"legami", "infaus", "infcomp", "OrdineCodici", "oggetti"})
    dm.eseguiQuery(std::string("delete from ") + tabella + " where Codice = " + codice);
  if (schema::HaAttributi(dm.GetVersioneTabelle())) dm.eseguiQuery("delete from attributi where Codice = " + codice);
  dm.eseguiQuery("delete from composti where Codice = " + codice);
  return -1;
}

bool InsComposto(TDMMain& dm, const std::string& cod, const std::string& model, const std::string& desRid,
                 const std::string& desEstesa, const std::string& fil, const std::string& filK4,
                 const std::string& filModal, const std::string& filEst, std::string& err) {
  // err is cleared so that a success leaves no text from an earlier call.
  err.clear();
  try {
    TQorQuery2& q = Preparata(dm.qrInsComposto());
    const std::string* valori[] = {&cod, &model, &desRid, &desEstesa, &fil, &filK4, &filModal, &filEst};
    // The parameters bind by position in the order of valori: code, model, short and extended
    // description, then fil, filK4, filModal and filEst. The statement must declare them in that
    // order.
    for (size_t i = 0; i < std::size(valori); ++i) q.SetParam(i, *valori[i]);
    if (schema::HaDataCreazione(dm.GetVersioneTabelle()))
      q.SetParamByName("DataCreazione", AdessoSenzaMillisecondi(), ftDateTime);
    if (q.EseguiSQL(true)) return true;
    err = "InsComposto: Err: Impossibile inserire il codice: " + cod;
  } catch (const std::exception& e) {
    err = "InsComposto: Cod: " + cod + " Err: " + e.what();
  }
  return false;
}

bool InsInfComp(TDMMain& dm, const std::string& cod, const std::string& model, const std::string& azioni,
                const std::string& connessioni, std::string& err) {
  err.clear();
  try {
    // The statement's parameters go by position: code, model, actions, connections.
    TQorQuery2& q = Preparata(dm.qrInsInfComp());
    q.SetParam(0, cod);
    q.SetParam(1, model);
    q.SetParam(2, azioni);
    q.SetParam(3, connessioni);
    if (q.EseguiSQL(true)) return true;
    err = "InsInfComp: Err: Impossibile inserire le InfComp per il codice: " + cod;
  } catch (const std::exception& e) {
    err = "InsInfComp: Cod: " + cod + " Err: " + e.what();
  }
  return false;
}

bool EditAzione(TDMMain& dm, const std::string& cod, const std::string& azione, std::string& err) {
  err.clear();
  try {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
    // The key columns are read too, so that the row can be written back on every engine.
    q->SQL().SetText("select Codice, Modello, Azioni from infcomp where Codice= :_cod ");
    q->SetParamByName("_cod", cod, ftString);
    q->Open();
    // With no infcomp row, one is created under the system model holding only this action.
    if (q->isEmpty()) return InsInfComp(dm, cod, schema::kModelloSistema, azione, "", err);
    const std::string azioni = q->FieldByName("Azioni").AsString();
    // An action already found in the text is not added again; the result is then false with err
    // empty. The match is by substring.
    if (azioni.find(azione) != std::string::npos) return false;
    q->Edit();
    // Actions are joined with no separator: stored AB plus C gives ABC.
    q->SetFieldValue("Azioni", azioni + azione);
    q->Post();
    return true;
  } catch (const std::exception& e) {
    err = "Edit azione: Cod: " + cod + " Err: " + e.what();
    return false;
  }
}

bool AddLegame(TDMMain& dm, const std::string& codiceArt, int codCarat, int codValore) {
  TQorQuery2* statement = dm.qrAddLegame();
  try {
    TQorQuery2& q = Preparata(statement);
    q.SetParam(0, codiceArt);
    q.SetParam(1, schema::kModelloSistema);
    q.SetParam(2, codCarat);
    q.SetParam(3, codValore);
    return q.EseguiSQL(true);
  } catch (const std::exception&) {
    // statement is taken outside the try so that the module's statement can still be closed after
    // a failure.
    if (statement != nullptr) statement->Close();
    return false;
  }
}

bool InserisciCompostoCreato(TDMMain& dm, const std::string& cod, const std::string& descrizione,
                             const std::string& filtro, const std::string& cmp, const std::string& immagine,
                             const std::string& azioni) {
  const int versione = dm.GetVersioneTabelle();
  // The picture is written only when its file exists, and its kind also needs HaTipoBitMap. The
  // column list and the value list use the same conditions, so they stay aligned.
  const bool conImmagine = FilePresente(immagine);
  const bool conTipo = conImmagine && schema::HaTipoBitMap(versione);
  const bool conData = schema::HaDataCreazione(versione);
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  SqlLines& sql = q->SQL();
  sql.Add("insert into composti ");
  sql.Add("(Codice, Modello, CmpBlob, DescrEstesa, Filtro ");
  if (conImmagine) sql.Add(", BitMap ");
  if (conTipo) sql.Add(", TipoBitMap ");
  if (conData) sql.Add(", DataCreazione ");
  sql.Add(")");
  sql.Add("values");
  sql.Add("(:Codice, '_', :CmpBlob, :DescrEstesa, :Filtro ");
  if (conImmagine) sql.Add(",:BitMap");
  if (conTipo) sql.Add(", :TipoBitMap ");
  if (conData) sql.Add(", :DataCreazione ");
  sql.Add(")");
  q->SetParamByName("Codice", cod, ftString);
  // A missing cmp file stores an empty memo rather than NULL.
  if (FilePresente(cmp))
    q->SetParamByNameFile("CmpBlob", cmp, ftMemo);
  else
    q->SetParamByName("CmpBlob", std::string(), ftMemo);
  q->SetParamByName("DescrEstesa", descrizione, ftString);
  q->SetParamByName("Filtro", Trim(filtro), ftString);
  if (conImmagine) q->SetParamByNameFile("BitMap", immagine, ftBlob);
  if (conTipo) {
    q->SetParamByName("TipoBitMap", EstensioneSenzaPunto(immagine), ftString);
  }
  if (conData) q->SetParamByName("DataCreazione", AdessoSenzaMillisecondi(), ftDateTime);
  // infcomp is written only after composti succeeds, and the result does not depend on that second
  // insert.
  if (!q->EseguiSQL(true)) return false;
  dm.eseguiQuery("insert into infcomp (Codice, Modello, Connessioni, Azioni) values (" + QuoteLiteral(cod) +
                 ",'_',''," + QuoteLiteral(azioni) + ")");
  return true;
}

bool EliminaCompostoEsistente(TDMMain& dm, const std::string& cod, std::string& errore) {
  if (!EsisteComposto(dm, cod)) {
    errore = "Codice " + cod + " non trovato";
    return false;
  }
  // The result of eliminaComposto is ignored, so true only means the code existed.
  eliminaComposto(dm, cod);
  return true;
}

bool UpdateCodiceLoc(TDMMain& dm, const std::string& cod, const std::string& cmp, const std::string& immagine,
                     const std::string& azioni, const std::string& filtri, const std::string& descrizione,
                     std::string& errore) {
  if (!EsisteComposto(dm, cod)) {
    errore = "Codice " + cod + " non trovato";
    return false;
  }
  const std::string codice = QuoteLiteral(cod);
  // Each part is written only when given: empty texts and missing files leave the stored value as
  // it is.
  if (!descrizione.empty()) {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
    q->SQL().SetText("update composti set DescrEstesa=:Descrizione where Codice =:Codice");
    q->SetParamByName("Descrizione", descrizione, ftString);
    q->SetParamByName("Codice", cod, ftString);
    q->EseguiSQL(true);
  }
  if (!filtri.empty()) dm.eseguiQuery("UPDATE composti SET filtro=" + QuoteLiteral(filtri) + " where codice=" + codice);
  if (!azioni.empty()) {
    std::unique_ptr<TQorQuery2> q;
    // When preparaQueryDaLiberare returns false, a bare infcomp row is inserted so that the update
    // below has a row to change.
    if (!dm.preparaQueryDaLiberare("select Codice from infcomp where Codice = " + codice, q))
      dm.eseguiQuery("insert into infcomp (Codice, Modello) values (" + codice + ",'_')");
    dm.eseguiQuery("UPDATE infcomp SET Azioni=" + QuoteLiteral(azioni) + " where Codice=" + codice);
  }
  // CaricaImmagineSuDB shows its own error, and the result here stays true either way.
  if (FilePresente(immagine)) CaricaImmagineSuDB(dm, cod, immagine);
  if (FilePresente(cmp)) {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
    q->SQL().SetText("update composti set CmpBlob=:CmpBlob where Codice =:Codice");
    q->SetParamByNameFile("CmpBlob", cmp, ftMemo);
    q->SetParamByName("Codice", cod, ftString);
    q->EseguiSQL(true);
  }
  return true;
}

bool SalvaTraduzioneComposto(TDMMain& dm, const std::string& cod, int posizione, const std::string& descrizione) {
  std::unique_ptr<TQorQuery2> riga;
  // The infaus row is created with only code and model when absent, then the single translation
  // column is set.
  if (!dm.preparaQueryDaLiberare("select Codice from infaus where Codice = " + QuoteLiteral(cod), riga)) {
    std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
    q->SQL().SetText("insert into infaus (Codice, Modello) values (:Codice,'_' )");
    q->SetParamByName("Codice", cod, ftString);
    if (!q->EseguiSQL(true)) return false;
  }
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  // The column name comes from schema::ColonnaTraduzione and is written into the text, since a
  // column cannot be a parameter.
  q->SQL().SetText("update infaus set " + schema::ColonnaTraduzione(posizione) +
                   "=:descrizione where Codice=:Codice");
  q->SetParamByName("descrizione", descrizione, ftString);
  q->SetParamByName("Codice", cod, ftString);
  return q->EseguiSQL(true);
}

bool EsisteLegame(TDMMain& dm, const std::string& cod, int codCarat, int codValore) {
  try {
    std::unique_ptr<TQorQuery2> q;
    // The result is whether preparaQueryDaLiberare reports a row; exceptions read as no link.
    return dm.preparaQueryDaLiberare("select Codice from legami where Codice=" + QuoteLiteral(cod) +
                                         " and CodCaratt=" + std::to_string(codCarat) +
                                         " and CodValori=" + std::to_string(codValore),
                                     q);
  } catch (const std::exception&) {
    return false;
  }
}

void EliminaLegame(TDMMain& dm, const std::string& cod, int codCarat, int codValore) {
  dm.eseguiQuery("delete from legami where Codice=" + QuoteLiteral(cod) + " and CodCaratt=" +
                 std::to_string(codCarat) + " and CodValori=" + std::to_string(codValore));
}

bool InserisciOrdinamento(TDMMain& dm, const std::string& cod, int valPri, int valSec, int ordine,
                          const TOrdinamentiExtra& altri) {
  // Passes a module query to the overload below, which builds the insert text when that query has
  // none.
  return InserisciOrdinamento(*QueryDelModulo(dm), dm, cod, valPri, valSec, ordine, altri);
}

bool InserisciOrdinamento(TQorQuery2& query, const TDMMain& dm, const std::string& cod, int valPri, int valSec,
                          int ordine, const TOrdinamentiExtra& altri) {
  const bool esteso = schema::IsNuovoOrdinamento(dm.GetVersioneTabelle());
  SqlLines& sql = query.SQL();
  // The text is built only when the query has none, so a caller passing the same query for many
  // rows keeps it and only rebinds the parameters.
  if (sql.Count() == 0) {
    std::string colonne, parametri;
    // The extended layout adds Val2 to Val9, eight columns, each bound as :ValN.
    for (size_t n = 2; n <= 9; ++n) {
      colonne += ", Val" + std::to_string(n);
      parametri += ", :Val" + std::to_string(n);
    }
    sql.Add("INSERT INTO OrdineCodici (ValPri, ValSec, Codice, Ordine ");
    if (esteso) sql.Add(colonne);
    sql.Add(") VALUES (:ValPri, :ValSec, :Codice, :Ordine ");
    if (esteso) sql.Add(parametri);
    sql.Add(")");
  }
  query.Close();
  query.SetParamByName("ValPri", valPri, ftInteger);
  query.SetParamByName("ValSec", valSec, ftInteger);
  query.SetParamByName("Codice", cod, ftString);
  query.SetParamByName("Ordine", ordine, ftInteger);
  // altri[i] binds Val(i+2), so altri[0] is Val2.
  if (esteso)
    for (size_t i = 0; i < altri.size(); ++i) query.SetParamByName("Val" + std::to_string(i + 2), altri[i], ftInteger);
  return query.EseguiSQL(true);
}

bool AggiornaDescrInfaus(TQorQuery2& query, const std::string& cod, const TLingue& lingue) {
  std::vector<std::string> descrizioni;  // by position - 1
  bool trovata = false;
  // Languages are numbered from 1, so descrizioni[i] holds language i+1, fetched from the host
  // system by that language's code there.
  for (int i = 1; i <= lingue.ContaLingue(); ++i) {
    descrizioni.push_back(Gestionale::Get().DescrizioneArticoloLingua(cod, lingue.GetCodiceGest(i)));
    trovata = trovata || !descrizioni.back().empty();
  }
  // Without any description nothing is written, and the result is false.
  if (!trovata) return false;

  // The caller's query is closed and its text replaced, so it ends holding the update.
  query.Close();
  query.SQL().SetText("select Codice from infaus where Codice = " + QuoteLiteral(cod));
  query.Open();
  const bool manca = query.isEmpty();
  query.Close();
  if (manca) {
    query.SQL().SetText("insert into infaus (Codice, Modello) values (:Codice,'_' )");
    query.SetParamByName("Codice", cod, ftString);
    if (!query.EseguiSQL(true)) return false;
  }
  SqlLines& sql = query.SQL();
  sql.Clear();
  sql.Add("update infaus set ");
  bool prima = true;
  // Only non-empty descriptions are set, which keeps the other stored translations. With
  // descriptions for languages 1 and 3, the set list is Descr1= :Descr1 , Descr3= :Descr3.
  for (size_t i = 0; i < descrizioni.size(); ++i) {
    if (descrizioni[i].empty()) continue;
    const std::string n = std::to_string(i + 1);
    sql.Add((prima ? "" : " , ") + std::string("Descr") + n + "= :Descr" + n);
    prima = false;
  }
  sql.Add("where Codice=:Codice");
  for (size_t i = 0; i < descrizioni.size(); ++i)
    if (!descrizioni[i].empty()) query.SetParamByName("Descr" + std::to_string(i + 1), descrizioni[i], ftString);
  query.SetParamByName("Codice", cod, ftString);
  return query.EseguiSQL(true);
}

}  // namespace rovan
