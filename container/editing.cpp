// The container's editing operations: items, folders, labels and attached objects of the creation price
// list. A failure leaves its message in the error text, which Mod_LeggiErrore hands back; a success keeps
// the message of the last failure. The engine's tree keeps its state until the host rebuilds it.
//
// Codes, filters, actions, object and file names come in the ANSI code page, descriptions in UTF-8.
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/cod_mdl.h"
#include "engine/gestore.h"
#include "hostlink/boundary.h"
#include "hostlink/host_link.h"
#include "platform/code_page.h"
#include "platform/utf8_text.h"
#include "plugin/rovan_container.h"
#include "storage/classification_records.h"
#include "storage/item_objects.h"
#include "storage/item_records.h"

namespace rovan {
namespace {

// The longest folder description (valori.Descrizione), in characters.
constexpr size_t kLunghezzaDescrizioneCartella = 30;

// Stores testo as the error text; the failure result 0.
int32_t Errore(std::string& errore, std::string testo) {
  // Returns the failure result 0, so callers can write return Errore(...). The text stays until a
  // later failure replaces it.
  errore = std::move(testo);
  return 0;
}

// Converts an argument from the ANSI code page to UTF-8, the form the storage calls take.
std::string Ansi(const char* s) { return AnsiToUtf8(Testo(s)); }

}  // namespace

// The price list named by the host variable CMP_CREA_IDLISTINO. When the variable is absent, id 0
// is used.
TDMMain* TRovanContainer::ListinoCreazione() const {
  if (!m_Gestore) return nullptr;
  int id = 0;
  if (const std::optional<double> v = HostLink::Get().ReadNumber("CMP_CREA_IDLISTINO")) {
    // A value no price list can have (out of range, not a number) names none.
    const double t = std::trunc(*v);
    // A double outside int's range cannot be cast safely, so the range is checked first. NaN fails
    // both comparisons. For example, 2.7 gives 2, and -3 or 1e12 gives -1, which names no price
    // list.
    id = t >= 0 && t <= std::numeric_limits<int>::max() ? static_cast<int>(t) : -1;
  }
  return id >= 0 ? m_Gestore->GetDMMain(id) : nullptr;
}

namespace {

// The creation price list of c; null, with the error text set, when there is none.
TDMMain* Listino(TRovanContainer& c) {
  // Every editing entry goes through this, so a missing creation price list always leaves the same
  // message for Mod_LeggiErrore.
  TDMMain* dm = c.ListinoCreazione();
  if (dm == nullptr) c.m_mod_errore = "Listino Ausiliario non presente";
  return dm;
}

}  // namespace

// ---- Items ----------------------------------------------------------------------------------------------

int32_t TRovanContainer::Mod_CreaCompostoGen(const char* codice, const char* descrizione, const char* filtri,
                                             const char* azioni, const char* cmp, const char* immagine,
                                             TTipoId tipo, int32_t idLinguetta) {
  TDMMain* dm = Listino(*this);
  if (dm == nullptr) return 0;
  // By code, or with a negative tab, car stays 0 and vlr is idLinguetta itself. By interface,
  // getCodLinguetta turns the tab id into its characteristic and value key, and vlr comes back -1
  // for an unknown tab.
  int car = 0, vlr = idLinguetta;
  if (idLinguetta >= 0 && tipo == TID_INTERFACCIA) {
    m_Gestore->getCodLinguetta(idLinguetta, car, vlr);
    if (vlr == -1) return Errore(m_mod_errore, "Linguetta non trovata");
  }
  const std::string cod = Ansi(codice);
  // A duplicate code is refused before anything is written.
  if (EsisteComposto(*dm, cod)) return Errore(m_mod_errore, "Codice gia presente");
  if (!InserisciCompostoCreato(*dm, cod, Testo(descrizione), Ansi(filtri), Ansi(cmp), Ansi(immagine), Ansi(azioni)))
    return Errore(m_mod_errore, "Impossibile inserire il codice: " + cod);
  // By interface the item is labelled with the tab and every ancestor; by code with that value alone.
  for (int id = idLinguetta; id >= 0;) {
    AddLegame(*dm, cod, car, vlr);
    if (tipo == TID_CODICE) break;
    // Replaces car, vlr and id with those of the parent tab. The loop stops when the id written
    // back is negative. A negative idLinguetta adds no link at all.
    m_Gestore->getCodPadreLinguetta(id, car, vlr, id);
  }
  return 1;
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_CreaComposto(char* codice, char* descrizione, char* filtri, char* azioni,
                                                        char* cmp, char* immagine, int32_t idPriOld,
                                                        int32_t idSecOld) {
  return Protetto("Mod_CreaComposto", 0, [&] {
    if (!m_Gestore) return 0;
    // The secondary tab, when given (0 or more), takes precedence over the primary one.
    return Mod_CreaCompostoGen(codice, descrizione, filtri, azioni, cmp, immagine, TID_INTERFACCIA,
                               idSecOld >= 0 ? idSecOld : idPriOld);
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_CreaComposto_bycod(const char* codice, const char* descrizione,
                                                              const char* filtri, const char* azioni,
                                                              const char* cmp, const char* immagine,
                                                              int32_t idLinguetta) {
  return Protetto("Mod_CreaComposto_bycod", 0, [&] {
    if (!m_Gestore) return 0;
    return Mod_CreaCompostoGen(codice, descrizione, filtri, azioni, cmp, immagine, TID_CODICE, idLinguetta);
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_ModificaComposto(char* codice, char* descrizione, char* filtri,
                                                            char* azioni, char* immagine) {
  // Forwards with cmp null; this entry takes no cmp argument.
  return Mod_ModificaComposto2(codice, descrizione, filtri, azioni, immagine, nullptr);
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_ModificaComposto2(char* codice, char* descrizione, char* filtri,
                                                             char* azioni, char* immagine, char* cmp) {
  return Protetto("Mod_ModificaComposto2", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    // On failure UpdateCodiceLoc writes its own reason into m_mod_errore.
    return UpdateCodiceLoc(*dm, Ansi(codice), Ansi(cmp), Ansi(immagine), Ansi(azioni), Ansi(filtri),
                           Testo(descrizione), m_mod_errore)
               ? 1
               : 0;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_EliminaComposto(char* codice) {
  return Protetto("Mod_EliminaComposto", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    return EliminaCompostoEsistente(*dm, Ansi(codice), m_mod_errore) ? 1 : 0;
  });
}

// ---- Folders --------------------------------------------------------------------------------------------

int32_t TRovanContainer::Mod_CreaCartellaGen(TTipoId tipo, int32_t idLinguettaPadre, const std::string& descrizione) {
  TDMMain* dm = Listino(*this);
  if (dm == nullptr) return 0;
  // Utf8Length counts characters, not bytes. For example, 30 accented letters (60 bytes) are
  // accepted and 31 are not.
  if (Utf8Length(descrizione) > kLunghezzaDescrizioneCartella) return Errore(m_mod_errore, "Descrizione troppo lunga");
  // Without a parent (negative id), the folder goes under the price list's primary characteristic.
  int caratt = dm->GetIdxPrimaria();
  if (idLinguettaPadre >= 0) {
    int padre = idLinguettaPadre;
    if (tipo == TID_INTERFACCIA) {
      int carPadre = -1;
      m_Gestore->getCodLinguetta(idLinguettaPadre, carPadre, padre);
      if (padre == -1) return Errore(m_mod_errore, "Linguetta padre non trovata");
    }
    // The characteristic that holds the parent's subfolders. When there is none, a secondary one
    // is created, and that call sets the error text if it fails.
    caratt = CarattCartelle(*dm, padre);
    if (caratt < 0) caratt = CreaCarattSecondaria(*dm, padre, m_mod_errore);
    if (caratt < 0) return 0;
  }
  // A folder with the same description under that characteristic is returned instead of being
  // created again.
  if (const int esistente = CodiceValore(*dm, caratt, descrizione); esistente >= 0) return esistente;
  const int codice = GetNextCodiceValori(*dm);
  if (codice < 0) return Errore(m_mod_errore, "Nessun valore trovato");
  if (!InserisciValore(*dm, codice, descrizione, caratt, GetNextOrdineValori(*dm, caratt)))
    return Errore(m_mod_errore, "Impossibile inserire la cartella " + descrizione);
  return codice;
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_CreaCartella(int32_t idLinguettaPadre, char* descrizione) {
  return Protetto("Mod_CreaCartella", 0, [&] {
    if (!m_Gestore) return 0;
    // Reduces the folder's key to 1 or 0. Mod_CreaCartella_bycod returns the key itself.
    return Mod_CreaCartellaGen(TID_INTERFACCIA, idLinguettaPadre, Testo(descrizione)) > 0 ? 1 : 0;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_CreaCartella_bycod(int32_t idLinguettaPadre, const char* descrizione) {
  return Protetto("Mod_CreaCartella_bycod", 0, [&] {
    if (!m_Gestore) return 0;
    return Mod_CreaCartellaGen(TID_INTERFACCIA, idLinguettaPadre, Testo(descrizione));
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_EliminaCartella(int32_t idPriOld, int32_t idSecOld) {
  return Protetto("Mod_EliminaCartella", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    // A tab that still shows any codes is not deleted.
    if (HoAlmenoUnRovanCodici(idPriOld, idSecOld) != 0)
      return Errore(m_mod_errore, "Codici presenti, impossibile cancellare");
    int car = -1, vlr = -1;
    m_Gestore->getCodLinguetta(idSecOld >= 0 ? idSecOld : idPriOld, car, vlr);
    if (vlr == -1) return Errore(m_mod_errore, "Linguetta non trovata");
    EliminaValoreCartella(*dm, car, vlr);
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_InserisciInCartella(char* codice, int32_t idPriOld, int32_t idSecOld) {
  return Protetto("Mod_InserisciInCartella", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    int id = idSecOld >= 0 ? idSecOld : idPriOld, car = -1, vlr = -1;
    m_Gestore->getCodLinguetta(id, car, vlr);
    if (vlr == -1) return Errore(m_mod_errore, "Linguetta non trovata");
    const std::string cod = Ansi(codice);
    if (!EsisteComposto(*dm, cod)) return Errore(m_mod_errore, "Codice non presente");
    // A negative characteristic leaves nothing to label with, even though the tab was found.
    if (car < 0) return Errore(m_mod_errore, "Errore nella gestione etichette");
    // The tab and its ancestors, each link once.
    while (car >= 0 && vlr > 0) {
      if (!EsisteLegame(*dm, cod, car, vlr)) AddLegame(*dm, cod, car, vlr);
      m_Gestore->getCodPadreLinguetta(id, car, vlr, id);
    }
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_EliminaDaCartella(char* codice, int32_t idPriOld, int32_t idSecOld) {
  return Protetto("Mod_EliminaDaCartella", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    int car = -1, vlr = -1;
    m_Gestore->getCodLinguetta(idSecOld >= 0 ? idSecOld : idPriOld, car, vlr);
    if (vlr == -1) return Errore(m_mod_errore, "Linguetta non trovata");
    // Removes only this tab's link; links to ancestor tabs stay.
    EliminaLegame(*dm, Ansi(codice), car, vlr);
    return 1;
  });
}

// ---- Translations ---------------------------------------------------------------------------------------

int32_t ROVAN_STDCALL TRovanContainer::Mod_TraduzioneComposto(char* codice, int32_t IdLingua, char* descrizione) {
  return Protetto("Mod_TraduzioneComposto", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    const std::string descr = Testo(descrizione);
    // An empty description returns 0 without touching the error text, so Mod_LeggiErrore still
    // gives the previous message.
    if (descr.empty()) return 0;
    // Items take languages 1 to 10, while folders also accept 0.
    if (IdLingua < 1 || IdLingua > 10)
      return Errore(m_mod_errore, "Lingua " + std::to_string(IdLingua) + " non valida");
    const std::string cod = Ansi(codice);
    // The translation is saved to the price list first. Only when that succeeds does the engine's
    // copy of the code, if it holds one, get the new text.
    if (!SalvaTraduzioneComposto(*dm, cod, IdLingua, descr)) return 0;
    if (const TCodMdl* cm = m_Gestore->CercaCodice(cod, true)) {
      TTraduzioni traduzioni;
      traduzioni[IdLingua] = descr;
      // The map carries only the language just saved. The other data are passed empty, and the
      // generic flag is the code's own.
      m_Gestore->AggiornaDatiCodice(cod, {}, {}, {}, TUser{}, {}, traduzioni, {}, cm->m_isgenerico);
    }
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_TraduzioneCartella(int32_t idLinguetta, int32_t IdLingua,
                                                              char* descrizione) {
  return Protetto("Mod_TraduzioneCartella", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    const std::string descr = Testo(descrizione);
    if (Utf8Length(descr) > kLunghezzaDescrizioneCartella) return Errore(m_mod_errore, "Descrizione troppo lunga");
    int car = -1, vlr = -1;
    m_Gestore->getCodLinguetta(idLinguetta, car, vlr);
    if (vlr == -1) return Errore(m_mod_errore, "Linguetta padre non trovata");
    if (IdLingua < 0 || IdLingua > 10)
      return Errore(m_mod_errore, "Lingua " + std::to_string(IdLingua) + " non valida");
    if (!SalvaTraduzioneValore(*dm, vlr, IdLingua, descr)) return 0;
    // Before the tree is built there is no node to update.
    if (TRovanTree* nodo = m_tree ? m_tree->Cerca(idLinguetta) : nullptr) nodo->AggiornaDati(descr, IdLingua);
    return 1;
  });
}

// ---- Objects and the error text -------------------------------------------------------------------------

int32_t ROVAN_STDCALL TRovanContainer::Mod_AggiungiOggetto(char* codice, char* nome_oggetto, char* file_oggetto) {
  return Protetto("Mod_AggiungiOggetto", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    return ImportaOggettoDaFile(*dm, Ansi(codice), Ansi(nome_oggetto), m_mod_errore, Ansi(file_oggetto)) ? 1 : 0;
  });
}

int32_t ROVAN_STDCALL TRovanContainer::Mod_EliminaOggetto(char* codice, char* nome_oggetto) {
  return Protetto("Mod_EliminaOggetto", 0, [&] {
    if (!m_Gestore) return 0;
    TDMMain* dm = Listino(*this);
    if (dm == nullptr) return 0;
    EliminaOggetto(*dm, Ansi(codice), Ansi(nome_oggetto));
    return 1;
  });
}

// Copies the UTF-8 error text, converted to ANSI, with its terminating zero. The host's buffer
// must hold it all. The text is not cleared, so a second read gives the same message.
int32_t ROVAN_STDCALL TRovanContainer::Mod_LeggiErrore(char* errore) {
  return Protetto("Mod_LeggiErrore", 0, [&] {
    if (errore != nullptr) {
      const std::string testo = Utf8ToAnsi(m_mod_errore);
      std::memcpy(errore, testo.c_str(), testo.size() + 1);
    }
    return 1;
  });
}

}  // namespace rovan
