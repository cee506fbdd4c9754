/*
 * Rebuilds the classification from the Grp, Car, Val and Attributo lines of a bulk file.
 * SistemaPriSecOrdNew empties the classification tables, then AggVal adds, for each Val line, its
 * group, characteristic and value rows when they are missing. It then adds the
 * value–characteristic relations of the Val and Car lines and marks the primary characteristic.
 * Attribute rows come last, only when the table version has them.
 */
#include "exchange/classification_rebuild.h"

#include <cctype>
#include <memory>
#include <optional>

#include "exchange/bulk_text_format.h"
#include "platform/text_utils.h"
#include "storage/dm_statements.h"
#include "storage/schema.h"

namespace rovan {
namespace {

// Field n (from 1) of text split at sep, trimmed; empty when missing.
std::string Campo(std::string_view testo, char sep, int n) { return Trim(FieldView(testo, sep, n - 1)); }

// Empty or non-integer text gives nothing, so the caller skips the entry.
std::optional<int> Intero(std::string_view testo) {
  int valore = 0;
  if (testo.empty() || !TryParseInt(testo, valore)) return std::nullopt;
  return valore;
}

// The first entry of lista that begins with codice + "|"; empty when none.
std::string Voce(const std::vector<std::string>& lista, const std::string& codice) {
  const std::string inizio = codice + "|";
  for (const std::string& voce : lista)
    if (voce.rfind(inizio, 0) == 0) return voce;
  return {};
}

bool Esiste(TDMMain& dm, const std::string& sql, int a, std::optional<int> b = std::nullopt) {
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText(sql);
  q->SetParamByName("A", a, ftInteger);
  if (b) q->SetParamByName("B", *b, ftInteger);
  q->Open();
  return !q->isEmpty();
}

// Inserts the relation (value, characteristic) into ragni or ragni2 unless it is there.
void Relazione(TDMMain& dm, const std::string& tabella, int valore, int caratt) {
  if (Esiste(dm, "select * from " + tabella + " where CodValore = :A and CodCaratt= :B", valore, caratt)) return;
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText("insert into " + tabella + " values (:A, :B)");
  q->SetParamByName("A", valore, ftInteger);
  q->SetParamByName("B", caratt, ftInteger);
  q->EseguiSQL(true);
}

// Inserts into tabella the row of key codice, with the other columns listed (name, value), unless a row
// has that key.
void InserisciSeManca(TDMMain& dm, const std::string& tabella, int codice,
                      const std::vector<std::pair<std::string, FieldValue>>& colonne) {
  // The first row written for a key wins; a later line with the same code leaves it unchanged.
  if (Esiste(dm, "select * from " + tabella + " where Codice = :A", codice)) return;
  std::string nomi = "Codice", parametri = ":Codice";
  for (const auto& [nome, valore] : colonne) {
    nomi += ", " + nome;
    parametri += ", :" + nome;
  }
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText("insert into " + tabella + " (" + nomi + ") values (" + parametri + ")");
  q->SetParamByName("Codice", codice, ftInteger);
  for (const auto& [nome, valore] : colonne) q->SetParamByName(nome, valore);
  q->EseguiSQL(true);
}

void AggiungiTraduzioni(std::vector<std::pair<std::string, FieldValue>>& colonne, const std::string& testo) {
  const std::vector<std::string> traduzioni = bulk::DividiTraduzioni(testo);
  // DividiTraduzioni always returns ten parts, so the ten translation columns are always set,
  // empty when missing.
  for (int i = 1; i <= 10; ++i) colonne.emplace_back(schema::ColonnaTraduzione(i), traduzioni[static_cast<size_t>(i - 1)]);
}

// Attribute names go into the statement text, so only letters, digits and "_" are accepted.
bool IsIdentificatore(std::string_view nome) {
  if (nome.empty()) return false;
  for (char c : nome)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// One attribute row; false when it could not be written.
bool InserisciAttributo(TDMMain& dm, const std::string& voce) {
  std::vector<std::pair<std::string, FieldValue>> colonne;
  for (std::string_view parte : bulk::Dividi(voce, '|')) {
    if (TrimView(parte).empty()) continue;
    const size_t p = parte.find(';');
    const std::string nome = Trim(parte.substr(0, p));
    const std::string valore = p == std::string_view::npos ? "" : Trim(parte.substr(p + 1));
    if (!IsIdentificatore(nome)) return false;
    FieldValue v;
    if (EqualsNoCase(nome, "Codice") || EqualsNoCase(nome, "FontName") || StartsWithNoCase(nome, "Descr")) {
      v = valore;
    } else if (EqualsNoCase(nome, "FontBold") || EqualsNoCase(nome, "FontItalic") ||
               EqualsNoCase(nome, "FontUnderline") || EqualsNoCase(nome, "FontStrike")) {
      v = LowerAscii(valore) == "true";
    } else {
      int n = 0;
      v = TryParseInt(valore, n) ? n : 0;
    }
    colonne.emplace_back(nome, std::move(v));
  }
  if (colonne.empty()) return true;
  std::string nomi, parametri;
  for (const auto& [nome, valore] : colonne) {
    nomi += (nomi.empty() ? "" : ", ") + nome;
    parametri += (parametri.empty() ? ":" : ", :") + nome;
  }
  std::unique_ptr<TQorQuery2> q = QueryDelModulo(dm);
  q->SQL().SetText("insert into attributi (" + nomi + ") values (" + parametri + ")");
  for (const auto& [nome, valore] : colonne) q->SetParamByName(nome, valore);
  return q->EseguiSQL(false);
}

}  // namespace

// From "Val=101|11;4;6|Basi|…": value 101 of characteristic 11, the first ";" part. The Car entry
// "11|2;S1|…" gives group 2 and the name in the idLingua part of its third field, falling back to
// the first part. The group's name comes from the Grp entry of code 2, empty when there is none. A
// missing code, name or number skips the line.
void AggVal(TDMMain& dm, const std::string& rigaVal, const std::vector<std::string>& ListaGrp,
            const std::vector<std::string>& ListaCar, int idLingua, int& ordine) {
  const std::string codValore = Campo(rigaVal, '|', 1);
  const std::string codCaratt = Trim(FieldView(Campo(rigaVal, '|', 2), ';', 0));
  if (codValore.empty() || codCaratt.empty()) return;

  const std::string voceCar = Voce(ListaCar, codCaratt);
  const std::string nomi = Campo(voceCar, '|', 3);
  std::string nomeCar = Trim(FieldView(nomi, ';', idLingua));
  if (nomeCar.empty()) nomeCar = Trim(FieldView(nomi, ';', 0));
  const std::optional<int> caratt = Intero(codCaratt);
  if (nomeCar.empty() || !caratt) return;

  const std::string codGruppo = Trim(FieldView(Campo(voceCar, '|', 2), ';', 0));
  const std::optional<int> gruppo = Intero(codGruppo);
  if (!gruppo) return;
  const std::string nomeGruppo = Campo(Voce(ListaGrp, codGruppo), '|', 2);

  const std::string nomeValore = Campo(rigaVal, '|', 3);
  const std::optional<int> valore = Intero(codValore);
  if (nomeValore.empty() || !valore) return;

  InserisciSeManca(dm, "gruppi", *gruppo, {{"Descrizione", nomeGruppo}});
  std::vector<std::pair<std::string, FieldValue>> car = {{"Descrizione", nomeCar}, {"Gruppo", *gruppo}, {"Vis", 1}};
  AggiungiTraduzioni(car, Campo(voceCar, '|', 4));
  InserisciSeManca(dm, "caratt", *caratt, car);
  std::vector<std::pair<std::string, FieldValue>> val = {
      {"Descrizione", nomeValore}, {"Caratt", *caratt}, {"Ordine", ordine}};
  AggiungiTraduzioni(val, Campo(rigaVal, '|', 4));
  InserisciSeManca(dm, "valori", *valore, val);
  // Incremented for every Val line that passes the checks, even when its value row already
  // existed, so values get increasing Ordine in file order.
  ++ordine;
}

void SistemaPriSecOrdNew(TDMMain& dm, const std::vector<std::string>& ListaGrp, const std::vector<std::string>& ListaCar,
                         const std::vector<std::string>& ListaVal, const std::vector<std::string>& ListaAttributi,
                         int idLingua) {
  // When any of the three lists is empty nothing is touched and the existing classification stays.
  if (ListaGrp.empty() || ListaCar.empty() || ListaVal.empty()) return;
  for (const char* tabella : {"TabRagni2", "TabRagni", "attributi", "TabValori", "TabCaratt", "TabGruppi"}) {
    if (tabella == std::string("attributi") && !schema::HaAttributi(dm.GetVersioneTabelle())) continue;
    dm.SvuotaDatabase(tabella);
  }

  int ordine = 1;
  for (const std::string& voce : ListaVal) AggVal(dm, voce, ListaGrp, ListaCar, idLingua, ordine);

  // Codes after the first ";" of a Val line's second field are further characteristics of the
  // value: "101|11;4;6" relates 101 to 4 and to 6 in ragni.
  for (const std::string& voce : ListaVal) {
    const std::optional<int> valore = Intero(Campo(voce, '|', 1));
    const std::string caratteristiche = Campo(voce, '|', 2);
    const std::vector<std::string_view> parti = bulk::Dividi(caratteristiche, ';');
    for (size_t i = 1; valore && i < parti.size(); ++i)
      if (const std::optional<int> caratt = Intero(TrimView(parti[i]))) Relazione(dm, "ragni", *valore, *caratt);
  }

  // The second ";" part of a Car line's second field is "P" for the primary characteristic, or "S"
  // followed by value codes: "11|2;S1S5" relates values 1 and 5 to 11 in ragni2.
  for (const std::string& voce : ListaCar) {
    const std::optional<int> caratt = Intero(Campo(voce, '|', 1));
    const std::string relazione = Trim(FieldView(Campo(voce, '|', 2), ';', 1));
    if (!caratt || relazione.empty()) continue;
    if (relazione.front() == 'P') {
      dm.SetIdxPrimaria(*caratt);
    } else if (relazione.front() == 'S') {
      const std::vector<std::string_view> valori = bulk::Dividi(relazione, 'S');
      for (size_t i = 1; i < valori.size(); ++i)
        if (const std::optional<int> valore = Intero(TrimView(valori[i]))) Relazione(dm, "ragni2", *valore, *caratt);
    }
  }

  // The first attribute row that fails, by a false result or an exception, ends the attribute
  // rows.
  if (!schema::HaAttributi(dm.GetVersioneTabelle())) return;
  try {
    for (const std::string& voce : ListaAttributi)
      if (!InserisciAttributo(dm, voce)) break;
  } catch (const std::exception&) {
    // A wrong attribute ends the attribute rows; the classification stays.
  }
}

}  // namespace rovan
