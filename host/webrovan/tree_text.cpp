/*
 * Builds the engine's tab tree as one compact XML string for a chosen language. TestoAlbero walks
 * each primary tab and emits its codes, then its secondary tabs through the recursive Secondaria.
 * Linguetta and Composto build each element, and DesVista picks each description. pugixml writes
 * the result raw, in UTF-8, with no declaration.
 */
#include "host/webrovan/tree_text.h"

#include <pugixml.hpp>

#include <sstream>

namespace rovan::webrovan {
namespace {

std::string DesVista(const TVista& v, int lingua) {
  // Language 0, or an empty translation, falls back to the base description. A positive lingua
  // indexes m_traduzioni directly, so it must lie within that container's range.
  return lingua > 0 && !v.m_traduzioni[lingua].empty() ? v.m_traduzioni[lingua] : v.getDesOri();
}

void Attributo(pugi::xml_node n, const char* nome, std::string_view valore) {
  // Copies into a std::string because a string_view need not be zero-terminated, and pugixml takes
  // a C string.
  n.append_attribute(nome) = std::string(valore).c_str();
}

void Composto(pugi::xml_node padre, const TCodMdl& cm, int lingua) {
  pugi::xml_node c = padre.append_child("Composto");
  Attributo(c, "Codice", cm.cod());
  Attributo(c, "Des", lingua > 0 && !cm.traduzione(lingua).empty() ? cm.traduzione(lingua) : cm.descrizioneOri());
  for (int i = 1; i <= 5; ++i)
    if (!cm.user(i).empty()) Attributo(c, ("U" + std::to_string(i)).c_str(), cm.user(i));
  for (int i = 1; i <= 10; ++i)
    if (!cm.traduzione(i).empty()) Attributo(c, ("D" + std::to_string(i)).c_str(), cm.traduzione(i));
  if (!cm.filtro().empty()) Attributo(c, "Fi", cm.filtro());
  Attributo(c, "Azioni", cm.azioni());
}

pugi::xml_node Linguetta(pugi::xml_node padre, const TVista& v, int lingua) {
  pugi::xml_node l = padre.append_child("Linguetta");
  l.append_attribute("CodCar") = v.car();
  l.append_attribute("CodVal") = v.val();
  Attributo(l, "Descrizione", DesVista(v, lingua));
  return l;
}

void Secondaria(pugi::xml_node padre, const TVistiSec& s, int lingua) {
  pugi::xml_node l = Linguetta(padre, s, lingua);
  if (s.figli().empty()) {
    for (const TCodMdl* cm : s.codici().items()) Composto(l, *cm, lingua);
  } else {
    for (const auto& f : s.figli()) Secondaria(l, *f, lingua);
  }
}

}  // namespace

std::string TestoAlbero(const TGestore& gestore, int lingua) {
  pugi::xml_document doc;
  pugi::xml_node radice = doc.append_child("Albero");
  for (const auto& p : gestore.primarie()) {
    pugi::xml_node l = Linguetta(radice, *p, lingua);
    for (const TCodMdl* cm : p->codici().items()) Composto(l, *cm, lingua);
    for (const auto& s : p->figli()) Secondaria(l, *s, lingua);
  }
  std::ostringstream out;
  // format_raw adds no indentation or line breaks between elements, so the text is one line.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

}  // namespace rovan::webrovan
