/*
 * Implements the tab-tree nodes the host walks through IRovanTree. Each node owns its children
 * through TListaFigli, whose vector of unique_ptr destroys a whole subtree with its root.
 * Descriptions are kept per language position, and every text is handed out through one buffer per
 * node. In container mode GetDescrNodo asks the container for the host's language position and
 * prefers that translation. Leaf nodes count their codes through the container.
 */
#include "plugin/rovan_tree.h"

#include <optional>

#include "hostlink/boundary.h"
#include "hostlink/process_state.h"
#include "plugin/rovan_container.h"

namespace rovan {

TRovanTree* TListaFigli::Add(std::unique_ptr<TRovanTree> figlio) {
  items_.push_back(std::move(figlio));
  return items_.back().get();
}

void TListaFigli::InserisciAllInizio(std::vector<std::unique_ptr<TRovanTree>> figli) {
  items_.insert(items_.begin(), std::make_move_iterator(figli.begin()), std::make_move_iterator(figli.end()));
}

void TListaFigli::RimuoviTemporanee() {
  // Only LIN_NORMALE nodes are kept. Erasing a unique_ptr destroys that node and all its
  // descendants, so pointers to any of them are no longer valid afterwards.
  std::erase_if(items_, [](const auto& n) { return n->m_TipoLin != LIN_NORMALE; });
}

TRovanTree* TListaFigli::Figlio(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return items_[static_cast<size_t>(i)].get();
}

TRovanTree::TRovanTree(TRovanContainer* container, int32_t index, int32_t indexPadre)
    : m_Index(index), m_Index_Padre(indexPadre), m_Container(container) {}

// The copy into m_testo lets the pointer outlive the caller's string, but only until the next
// text-returning call on this node overwrites it.
const char* TRovanTree::Restituisci(const std::string& testo) {
  m_testo = testo;
  return m_testo.c_str();
}

// Depth-first and pre-order: this node first, then each child's subtree in display order. The
// first match is returned.
TRovanTree* TRovanTree::Cerca(int32_t id) {
  if (m_Index == id) return this;
  for (int i = 0; i < m_ListaFigli.Count(); ++i)
    if (TRovanTree* trovato = m_ListaFigli.Figlio(i)->Cerca(id)) return trovato;
  return nullptr;
}

void TRovanTree::AggiornaDati(const std::string& testo, int posizione) {
  m_desc = testo;
  // m_desc changes whatever the position. Only position 0 updates the base text, and any other
  // position is stored in m_traduzioni.
  if (posizione == 0) m_descrizione_ori = testo;
  else m_traduzioni[posizione] = testo;
}

const char* ROVAN_STDCALL TRovanTree::GetDescrNodo() {
  return Protetto("GetDescrNodo", static_cast<const char*>(nullptr), [&]() -> const char* {
    if (Processo().containerMode && m_Container != nullptr) {
      if (std::optional<int> p = m_Container->PosizioneLinguaHost()) {
        const char* tradotta = GetTraduzioneNodo(*p);
        // An empty or missing translation falls back to m_desc. Restituisci then reuses the buffer
        // the translation was just written to.
        if (tradotta != nullptr && *tradotta != '\0') return tradotta;
      }
    }
    return Restituisci(m_desc);
  });
}

// The cursor is per node, so two interleaved walks over the same node disturb each other.
IRovanTree* ROVAN_STDCALL TRovanTree::PrimoFiglio() {
  m_posizione = 0;
  return m_ListaFigli.Figlio(0);
}

// With two children, PrimoFiglio, ProssimoFiglio and ProssimoFiglio return child 0, child 1, and
// then null, because Figlio rejects out-of-range positions.
IRovanTree* ROVAN_STDCALL TRovanTree::ProssimoFiglio() {
  ++m_posizione;
  return m_ListaFigli.Figlio(m_posizione);
}

int32_t ROVAN_STDCALL TRovanTree::ContaCodiciNodo(int32_t* tot, int32_t* totfiltrati) {
  return Protetto("ContaCodiciNodo", 0, [&] {
    int32_t totale = 0, filtrati = 0;
    if (tot != nullptr) *tot = 0;
    if (totfiltrati != nullptr) *totfiltrati = 0;
    // Only leaves count codes. A node with children returns -1 with both outputs already zeroed.
    if (m_ListaFigli.Count() > 0) return -1;
    // The container counts by parent id and node id. Without a container, both counts stay 0.
    if (m_Container != nullptr) m_Container->ContaCodiciLinguetta(m_Index_Padre, m_Index, totale, filtrati);
    if (tot != nullptr) *tot = totale;
    if (totfiltrati != nullptr) *totfiltrati = filtrati;
    return totale;
  });
}

const char* ROVAN_STDCALL TRovanTree::GetTraduzioneNodo(int32_t posizione) {
  if (posizione == 0) return Restituisci(m_descrizione_ori);
  if (posizione >= 1 && posizione <= 10) return Restituisci(m_traduzioni[posizione]);
  return nullptr;
}

const char* ROVAN_STDCALL TRovanTree::GetTipoNodo() {
  // The object-library flag wins over the tab kind. Normal tabs give an empty string.
  if (m_isfendrix) return "FNDX";
  switch (m_TipoLin) {
    case LIN_TEMPORANEE: return "TMP";
    case LIN_PREFERITI: return "PREF";
    default: return "";
  }
}

}  // namespace rovan
