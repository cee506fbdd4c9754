// The order of codes inside a tab, from table OrdineCodici.
#include <unordered_map>

#include "engine/viste.h"

namespace rovan {

// Sorts a view's codes by table OrdineCodici: the Codice column of an order query is read in
// order, each code's place becomes its m_IdOrdine, and the list is sorted by that index. Rows
// already read can be handed in through letti, keyed by the query's exact text, which SqlOrdinePri
// and SqlOrdine build.
TTestiCodici TVista::LeggiOrdine(TQorConnection& connessione, const std::string& sql) {
  std::unique_ptr<TQorQuery2> q = connessione.GetQuery();
  q->SQL().SetText(sql);
  q->OpenForwardOnly();
  TTestiCodici codici;
  TQorField codice = q->FieldByName("Codice");
  std::string scratch;
  for (; !q->Eof(); q->Next()) codici.Aggiungi(codice.Value().AsStringView(scratch));
  codici.Compatta();
  return codici;
}

// An empty order leaves the list untouched; codes the order omits keep their old m_IdOrdine. Every
// code with a listed name gets the place, and a name listed twice ends with its later place.
void TVista::ApplicaOrdine(TDMMain& dm, const std::string& sql, const OrdiniLetti& letti) {
  const TTestiCodici* codici = letti ? letti(sql) : nullptr;
  TTestiCodici lettiQui;
  if (codici == nullptr) {
    lettiQui = LeggiOrdine(dm.Database, sql);
    codici = &lettiQui;
  }
  if (codici->Count() == 0) return;
  std::unordered_multimap<std::string_view, TCodMdl*> perCodice;
  perCodice.reserve(static_cast<size_t>(m_ListaCodici.Count()));
  for (TCodMdl* cm : m_ListaCodici.items()) perCodice.emplace(cm->cod(), cm);
  for (size_t k = 0; k < codici->Count(); ++k) {
    auto [da, a] = perCodice.equal_range(codici->Testo(k));
    for (auto it = da; it != a; ++it) it->second->m_IdOrdine = static_cast<int32_t>(k);
  }
  m_ListaCodici.OrdinaPerIndice();
}

void TVistiPri::OrdinaPri(TDMMain& dm, const OrdiniLetti& letti) { ApplicaOrdine(dm, SqlOrdinePri(m_Val), letti); }

// Rows with ValPri 0 apply under every primary value.
std::string TVistiPri::SqlOrdinePri(int val) {
  const std::string v = std::to_string(val);
  return "select Codice, Ordine from OrdineCodici oc where  oc.ValSec=" + v + " and oc.ValPri in (0, " + v +
         ") order by Ordine ";
}

void TVistiSec::Ordina(TDMMain& dm, int valPri, int valSec, const std::vector<int>& listaId, const OrdiniLetti& letti) {
  ApplicaOrdine(dm, SqlOrdine(dm.IsNuovoOrdinamento(), valPri, valSec, listaId), letti);
}

// In the new ordering listaId holds the primary value, then the first secondary, then further
// levels matched on Val2, Val3 and so on: {5, 12, 30} gives ValSec=12, ValPri in (0, 5) and
// Val2=30. at() throws when fewer than two ids are given.
std::string TVistiSec::SqlOrdine(bool nuovoOrdinamento, int valPri, int valSec, const std::vector<int>& listaId) {
  std::string sql = "select Codice, Ordine from OrdineCodici oc where  oc.ValSec=";
  if (nuovoOrdinamento) {
    sql += std::to_string(listaId.at(1)) + " and oc.ValPri in (0, " + std::to_string(listaId.at(0)) + ") ";
    for (size_t i = 2; i < listaId.size(); ++i) sql += " and oc.Val" + std::to_string(i) + "=" + std::to_string(listaId[i]);
  } else {
    sql += std::to_string(valSec) + " and oc.ValPri in (0, " + std::to_string(valPri) + ") ";
  }
  return sql + " order by Ordine ";
}

}  // namespace rovan
