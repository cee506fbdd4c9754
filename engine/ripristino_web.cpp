// Loading the tab tree of a web price list from the XML text its service gives (web/web_rovan.h).
//
// The text, read as elements and attributes only, in document order:
//
//   element     attributes                                            children
//   the root    none                                                  "Linguetta": the primary tabs
//   Linguetta   CodCar, CodVal (integers), Descrizione                "Linguetta" (secondary tabs, nested)
//                                                                     and "Composto" (codes)
//   Composto    Codice, Des, U1..U5, D1..D10, Fi, FiM, FiE, Azioni    none
//
// For example: <Albero><Linguetta CodCar="1" CodVal="12" Descrizione="Basi">
//   <Linguetta CodCar="2" CodVal="40" Descrizione="Ante"><Composto Codice="A-1" Des="Base 60"/></Linguetta>
// </Linguetta></Albero> gives primary tab 12 "Basi" holding A-1, with secondary tab 12\40 "Ante" holding it too.
//
// Tab ids come from the counter every price list shares, primary and secondary tabs alike, in document
// order. Codes keep the order of the text; no cache map and no ordering apply.
#include <pugixml.hpp>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/gestore.h"
#include "engine/tempo_trascorso.h"
#include "hostlink/reporting.h"
#include "platform/ui_services.h"
#include "web/errore_web.h"
#include "web/web_rovan.h"

namespace rovan {
namespace {

// Deeper nesting than any price list has; the views, their JSON text and their destruction all recurse,
// so a hostile text must not build one view inside another without end.
constexpr int kProfonditaMassima = 64;

bool Nome(const pugi::xml_node& n, const char* nome) { return n.type() == pugi::node_element && std::strcmp(n.name(), nome) == 0; }

// Throws when "Linguetta" elements nest deeper than kProfonditaMassima below the root.
void ControllaProfondita(const pugi::xml_node& radice) {
  std::vector<std::pair<pugi::xml_node, int>> daVedere{{radice, 0}};
  while (!daVedere.empty()) {
    const auto [n, livello] = daVedere.back();
    daVedere.pop_back();
    for (pugi::xml_node figlio = n.first_child(); figlio; figlio = figlio.next_sibling()) {
      if (!Nome(figlio, "Linguetta")) continue;
      if (livello + 1 > kProfonditaMassima)
        throw std::runtime_error("albero web con più di " + std::to_string(kProfonditaMassima) + " livelli");
      daVedere.emplace_back(figlio, livello + 1);
    }
  }
}

}  // namespace

void TGestore::ripristina_da_xml(int idDatabase, int& glbIdP, TDMMain& dm) {
  const auto inizio = Orologio::now();
  ScriviLog("{ TGestore.ripristina_da_tab_new");
  try {
    std::string testo;
    ScaricaAlberoWeb(dm, testo);
    pugi::xml_document doc;
    const pugi::xml_parse_result letto = doc.load_buffer(testo.data(), testo.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!letto) throw std::runtime_error(std::string("albero web non leggibile: ") + letto.description());
    const pugi::xml_node radice = doc.document_element();
    ControllaProfondita(radice);

    CodiciWeb codici;
    TVistiPri* pri = nullptr;
    pugi::xml_node precedente;
    int carPrec = 0, valPrec = 0;
    for (pugi::xml_node l = radice.first_child(); l; l = l.next_sibling()) {
      if (!Nome(l, "Linguetta")) continue;
      const int car = l.attribute("CodCar").as_int(), val = l.attribute("CodVal").as_int();
      if (pri == nullptr || car != carPrec || val != valPrec) {
        if (pri != nullptr) AggiungiSecondarieWeb(precedente, nullptr, pri, glbIdP, codici);
        pri = AggiungiPrimaria(car, val, ++glbIdP, l.attribute("Descrizione").as_string(), "", idDatabase, TTraduzioni{},
                               dm.m_IsFendrix);
        carPrec = car;
        valPrec = val;
      }
      precedente = l;
      for (pugi::xml_node c = l.first_child(); c; c = c.next_sibling()) AggiungiCompostoWeb(pri, nullptr, c, codici);
    }
    if (pri != nullptr) AggiungiSecondarieWeb(precedente, nullptr, pri, glbIdP, codici);
  } catch (const ErroreWeb& e) {
    // The web layer has shown it already.
    ScriviLog("// TGestore.ripristina_da_tab_new " + std::to_string(idDatabase) + " Eccezione " + e.what());
  } catch (const std::exception& e) {
    SegnalaErroreRipristino(idDatabase, e);
  }
  ScriviLog("}// TGestore.ripristina_da_tab_new " + Trascorso(inizio));
}

void TGestore::AggiungiSecondarieWeb(const pugi::xml_node& elemento, TVistiSec* pSecPadre, TVistiPri* pPri, int& glbIdP,
                                     CodiciWeb& codici) {
  for (pugi::xml_node l = elemento.first_child(); l; l = l.next_sibling()) {
    if (!Nome(l, "Linguetta")) continue;
    TVista* padre = pSecPadre != nullptr ? static_cast<TVista*>(pSecPadre) : pPri;
    TVistiSec* vista = padre->InsSec(l.attribute("CodCar").as_int(), l.attribute("CodVal").as_int(), ++glbIdP,
                                     l.attribute("Descrizione").as_string(), "", TTraduzioni{});
    if (l.child("Linguetta")) {
      AggiungiSecondarieWeb(l, vista, pPri, glbIdP, codici);
    } else {
      for (pugi::xml_node c = l.first_child(); c; c = c.next_sibling()) AggiungiCompostoWeb(pPri, vista, c, codici);
    }
  }
}

void TGestore::AggiungiCompostoWeb(TVistiPri* pPri, TVistiSec* pSec, const pugi::xml_node& elemento, CodiciWeb& codici) {
  if (!Nome(elemento, "Composto")) return;
  const std::string codice = elemento.attribute("Codice").as_string();
  std::unordered_map<std::string, TCodMdl*>& diPri = codici[pPri];
  auto [trovato, nuovo] = diPri.try_emplace(codice, nullptr);
  if (nuovo) {
    std::string filtro = elemento.attribute("Fi").as_string();
    if (const std::string m = elemento.attribute("FiM").as_string(); !m.empty()) filtro += " (M=" + m + ")";
    filtro += elemento.attribute("FiE").as_string();
    TCodMdl::Testi t{};
    t[TCodMdl::Cod] = codice;
    t[TCodMdl::Descr] = t[TCodMdl::DescrizioneOri] = elemento.attribute("Des").as_string();
    for (int i = 0; i < 5; ++i) t[TCodMdl::User1 + i] = elemento.attribute(("U" + std::to_string(i + 1)).c_str()).as_string();
    for (int i = 0; i < 10; ++i) t[TCodMdl::Trad1 + i] = elemento.attribute(("D" + std::to_string(i + 1)).c_str()).as_string();
    t[TCodMdl::Filtro] = filtro;
    t[TCodMdl::Azioni] = elemento.attribute("Azioni").as_string();
    trovato->second = pPri->AddCarvalNoCheck(t, false, false, false, false);
  }
  if (pSec != nullptr) pSec->AddCarvalNoCheck(trovato->second);
}

void TGestore::SostituisciSecondariaWeb(const pugi::xml_node& aNodePadre, TVistiPri* pPri, TVistiSec* pSec) {
  CodiciWeb codici;
  for (TCodMdl* cm : pPri->codici().items()) codici[pPri].try_emplace(std::string(cm->cod()), cm);
  for (pugi::xml_node c = aNodePadre.child("Composto"); c; c = c.next_sibling()) AggiungiCompostoWeb(pPri, pSec, c, codici);
}

}  // namespace rovan
