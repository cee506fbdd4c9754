/*
 * Keeps lists of temporary or favourite tabs, each with a description, a parent pointer and code
 * pointers it does not own. The list owns its tabs in a vector whose positions are their ids.
 * Favourites go through a pipe-separated text file, and loading resolves codes through the
 * manager.
 */
#include "engine/linguette_temporanee.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/gestore.h"
#include "hostlink/settings.h"
#include "platform/atomic_file.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "storage/traduci_mdb.h"

namespace rovan {

void TLinguettaTemporanea::AddCodice(TCodMdl* cm) {
  // Identity, not code text, decides duplicates: two objects with the same code can both be held.
  if (std::find(m_codici.begin(), m_codici.end(), cm) == m_codici.end()) m_codici.push_back(cm);
}

namespace {

std::vector<TCodMdl*>::iterator TrovaCodice(std::vector<TCodMdl*>& codici, std::string_view codice) {
  return std::find_if(codici.begin(), codici.end(), [codice](const TCodMdl* cm) { return cm->cod() == codice; });
}

}  // namespace

void TLinguettaTemporanea::DelCodice(std::string_view codice) {
  if (auto it = TrovaCodice(m_codici, codice); it != m_codici.end()) m_codici.erase(it);
}

void TLinguettaTemporanea::SettaPosizione(std::string_view codice, int pos) {
  if (pos < 0 || pos >= static_cast<int>(m_codici.size())) return;
  const auto da = TrovaCodice(m_codici, codice);
  if (da == m_codici.end()) return;
  const auto a = m_codici.begin() + pos;
  // Rotating shifts the codes in between by one: moving position 3 to 1 turns a,b,c,d into
  // a,d,b,c, and moving 1 to 3 turns it into a,c,d,b.
  if (a < da)
    std::rotate(a, da, da + 1);
  else
    std::rotate(da, da + 1, a + 1);
}

TLinguetteTemporanee::TLinguetteTemporanee(TGestore& gestore, TTipoLin tipo, std::string nome)
    : m_Posizione(tipo == LIN_PREFERITI ? plInizio : plFine),
      m_Gestore(&gestore),
      m_TipoLin(tipo),
      m_Nome(std::move(nome)),
      m_DeltaLinguetta(tipo == LIN_TEMPORANEE ? 100000 : tipo == LIN_PREFERITI ? 200000 : 0) {}

int TLinguetteTemporanee::Add(const std::string& nome, int idPadre) {
  // The id is taken before the push so it equals the new tab's position; an idPadre outside the
  // list makes Item return null, and the tab gets no parent.
  const int id = Count();
  m_Lista.push_back(std::make_unique<TLinguettaTemporanea>(*this, Item(idPadre), id, nome));
  return id;
}

TLinguettaTemporanea* TLinguetteTemporanee::Item(int i) const {
  return i >= 0 && i < Count() ? m_Lista[static_cast<size_t>(i)].get() : nullptr;
}

void TLinguetteTemporanee::AddCodice(int id, TCodMdl* cm) {
  if (TLinguettaTemporanea* lin = Item(id)) lin->AddCodice(cm);
}

int TLinguetteTemporanee::ContaCodici(int id) const {
  const TLinguettaTemporanea* lin = Item(id);
  return lin != nullptr ? static_cast<int>(lin->codici().size()) : 0;
}

TCodMdl* TLinguetteTemporanee::DammiCodice(int idLinguetta, int idCodice) const {
  const TLinguettaTemporanea* lin = Item(idLinguetta);
  // A tab with children counts as a folder, so its own codes are not handed out even when it holds
  // some.
  if (lin == nullptr || ContaLinguetteFiglie(idLinguetta) > 0) return nullptr;
  if (idCodice < 0 || idCodice >= static_cast<int>(lin->codici().size())) return nullptr;
  return lin->codici()[static_cast<size_t>(idCodice)];
}

int TLinguetteTemporanee::ContaLinguetteFiglie(int idLinguetta) const {
  return static_cast<int>(std::count_if(m_Lista.begin(), m_Lista.end(), [idLinguetta](const auto& lin) {
    return lin->m_Padre != nullptr && lin->m_Padre->m_Id == idLinguetta;
  }));
}

void TLinguetteTemporanee::Rimuovi(TLinguettaTemporanea* lin) {
  const auto it = std::find_if(m_Lista.begin(), m_Lista.end(), [lin](const auto& l) { return l.get() == lin; });
  // A tab not in the list, or the root at position 0, is left in place.
  if (it == m_Lista.end() || it == m_Lista.begin()) return;
  // Children are reattached before erasing so none keeps a pointer to the destroyed tab.
  for (const auto& l : m_Lista)
    if (l->m_Padre == lin) l->m_Padre = lin->m_Padre;
  m_Lista.erase(it);
  // Renumbering keeps each id equal to its position: removing id 2 of five turns ids 3 and 4 into
  // 2 and 3.
  for (size_t i = 0; i < m_Lista.size(); ++i) m_Lista[i]->m_Id = static_cast<int>(i);
}

std::string TLinguetteTemporanee::GetNomeFile() const {
  const std::filesystem::path cartella = std::filesystem::path(FileImpostazioni().fileName()).parent_path();
  return (cartella / (".pref_" + SafeFileName(m_Nome))).string();
}

namespace {

// The lines of a text file without their line ends and without a leading byte-order mark; nothing when
// the file cannot be opened.
std::optional<std::vector<std::string>> LeggiRighe(const std::string& nomeFile) {
  std::ifstream in(nomeFile, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> righe;
  std::string riga;
  while (std::getline(in, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    righe.push_back(std::move(riga));
  }
  // The mark is stripped after splitting, so it is looked for only on the first line.
  if (!righe.empty() && righe[0].starts_with("\xEF\xBB\xBF")) righe[0].erase(0, 3);
  return righe;
}

}  // namespace

void TLinguetteTemporanee::CaricaDaFile(const std::string& nomeFile) {
  Clear();
  Add(TraduciTesto("Main", "Preferiti"), -1);
  const std::optional<std::vector<std::string>> righe = LeggiRighe(nomeFile.empty() ? GetNomeFile() : nomeFile);
  if (!righe) return;
  auto riga = righe->begin();
  for (int atteso = 1; riga != righe->end() && *riga != "CODICI"; ++riga) {
    const int id = FieldInt(*riga, '|', 0);
    if (id == 0) continue;  // the saved root
    // A gap or repeat stops the load, so codes after CODICI are not read either.
    if (id != atteso) return;
    // A negative parent becomes 0, the root; a parent not yet loaded leaves the tab without a
    // parent through Item.
    Add(Trim(FieldView(*riga, '|', 2)), std::max(FieldInt(*riga, '|', 1), 0));
    ++atteso;
  }
  if (riga == righe->end()) return;
  for (++riga; riga != righe->end(); ++riga) {
    // A code not found, or a tab id not in the list, is dropped without a message.
    if (TCodMdl* cm = m_Gestore->CercaCodice(TrimView(FieldView(*riga, '|', 1)), true))
      AddCodice(FieldInt(*riga, '|', 0), cm);
  }
}

void TLinguetteTemporanee::SalvaSuFile(const std::string& nomeFile) const {
  std::string testo = "\xEF\xBB\xBF";
  for (const auto& lin : m_Lista) {
    // The root and parentless tabs are written with parent 0, which loads back as a child of the
    // root.
    const int padre = lin->m_Padre != nullptr ? lin->m_Padre->m_Id : 0;
    testo += std::to_string(lin->m_Id) + "|" + std::to_string(padre) + "|" + lin->m_Descrizione + "\r\n";
  }
  testo += "CODICI\r\n";
  for (const auto& lin : m_Lista) {
    for (const TCodMdl* cm : lin->m_codici) testo += std::to_string(lin->m_Id) + "|" + std::string(cm->cod()) + "\r\n";
  }
  // Two hosts may save one collection's favourites at once, and a crash must not leave half a file.
  WriteFileAtomicallyOrThrow(nomeFile.empty() ? GetNomeFile() : nomeFile, testo);
}

}  // namespace rovan
