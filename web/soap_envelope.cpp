/*
 * Builds and reads the service's SOAP envelopes with pugixml. Busta writes the declaration, the
 * Envelope and an empty Body, then hands the Body to a filler that adds a request, a response or a
 * fault. Reading goes through Leggi and Corpo, which finds the Body under a root named Envelope;
 * FiglioLocale then walks down by local name, so prefixes never matter. LeggiRisultato checks for
 * a fault before the result, and LeggiRichiesta takes the Body's first element as the operation
 * and that element's children as its parameters.
 */
#include "web/soap_envelope.h"

#include <pugixml.hpp>

#include <cstring>
#include <sstream>

#include "web/errore_web.h"

namespace rovan {
namespace {

constexpr const char* kNamespaceSoap = "http://schemas.xmlsoap.org/soap/envelope/";

// The name without its prefix.
const char* NomeLocale(const pugi::xml_node& n) {
  const char* nome = n.name();
  const char* dueP = std::strchr(nome, ':');
  // "soap:Body" gives "Body", and a name without a colon is returned whole.
  return dueP != nullptr ? dueP + 1 : nome;
}

pugi::xml_node FiglioLocale(const pugi::xml_node& padre, const std::string& nome) {
  // Only the first matching element is returned; text and comments between elements are skipped.
  for (pugi::xml_node n = padre.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element && nome == NomeLocale(n)) return n;
  // A null node here lets callers chain lookups and test only the final node.
  return {};
}

// The text of an element: its character data and CDATA sections, in order.
std::string Testo(const pugi::xml_node& n) {
  std::string testo;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) testo += c.value();
  return testo;
}

// An envelope whose body holds one element, filled by riempi.
template <typename Riempi>
std::string Busta(Riempi riempi) {
  pugi::xml_document doc;
  pugi::xml_node dich = doc.append_child(pugi::node_declaration);
  dich.append_attribute("version") = "1.0";
  dich.append_attribute("encoding") = "utf-8";
  pugi::xml_node busta = doc.append_child("soap:Envelope");
  busta.append_attribute("xmlns:soap") = kNamespaceSoap;
  riempi(busta.append_child("soap:Body"));
  std::ostringstream out;
  // Raw output adds no indentation, which would otherwise put whitespace into result texts.
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// The Body of an envelope, or an empty node.
pugi::xml_node Corpo(const pugi::xml_document& doc) {
  pugi::xml_node busta = doc.document_element();
  // Any other root, such as an HTML page, yields a null Body, and every later lookup then fails.
  if (!busta || std::strcmp(NomeLocale(busta), "Envelope") != 0) return {};
  return FiglioLocale(busta, "Body");
}

bool Leggi(pugi::xml_document& doc, const std::string& corpo) {
  return doc.load_buffer(corpo.data(), corpo.size(), pugi::parse_default, pugi::encoding_utf8);
}

}  // namespace

std::string AzioneSoap(const std::string& operazione) { return "\"" + std::string(kNamespaceWebRovan) + operazione + "\""; }

std::string BustaRichiesta(const std::string& operazione, const ParametriSoap& parametri) {
  return Busta([&](pugi::xml_node corpo) {
    pugi::xml_node op = corpo.append_child(operazione.c_str());
    op.append_attribute("xmlns") = kNamespaceWebRovan;
    // The value goes in as text, so pugixml escapes "<", "&" and quotes when saving.
    for (const auto& [nome, valore] : parametri) op.append_child(nome.c_str()).text() = valore.c_str();
  });
}

std::string BustaRisposta(const std::string& operazione, const std::string& risultato) {
  return Busta([&](pugi::xml_node corpo) {
    pugi::xml_node risposta = corpo.append_child((operazione + "Response").c_str());
    risposta.append_attribute("xmlns") = kNamespaceWebRovan;
    risposta.append_child((operazione + "Result").c_str()).text() = risultato.c_str();
  });
}

std::string BustaFault(bool colpaDelChiamante, const std::string& testo) {
  return Busta([&](pugi::xml_node corpo) {
    pugi::xml_node fault = corpo.append_child("soap:Fault");
    fault.append_child("faultcode").text() = colpaDelChiamante ? "soap:Client" : "soap:Server";
    fault.append_child("faultstring").text() = testo.c_str();
  });
}

std::string LeggiRisultato(const std::string& corpo, const std::string& operazione) {
  static const char* const kNonValida = "risposta del servizio web non valida";
  pugi::xml_document doc;
  if (!Leggi(doc, corpo)) throw ErroreWeb(kNonValida);
  pugi::xml_node body = Corpo(doc);
  // A fault takes precedence over any result in the same Body.
  if (pugi::xml_node fault = FiglioLocale(body, "Fault")) {
    const std::string testo = Testo(FiglioLocale(fault, "faultstring"));
    // A fault with no faultstring still throws, with a generic message.
    throw ErroreWeb(testo.empty() ? "errore del servizio web" : testo);
  }
  // A missing Response makes the Result lookup run on a null node, which also ends in the
  // invalid-answer error.
  pugi::xml_node risultato = FiglioLocale(FiglioLocale(body, operazione + "Response"), operazione + "Result");
  if (!risultato) throw ErroreWeb(kNonValida);
  return Testo(risultato);
}

std::optional<std::string> RichiestaSoap::Parametro(const std::string& nome) const {
  for (const auto& [n, v] : parametri)
    if (n == nome) return v;
  return std::nullopt;
}

std::optional<RichiestaSoap> LeggiRichiesta(const std::string& corpo) {
  pugi::xml_document doc;
  if (!Leggi(doc, corpo)) return std::nullopt;
  // The operation is the Body's first element, whatever comes after it.
  pugi::xml_node op = Corpo(doc).find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  if (!op) return std::nullopt;
  RichiestaSoap r;
  r.operazione = NomeLocale(op);
  for (pugi::xml_node p = op.first_child(); p; p = p.next_sibling())
    if (p.type() == pugi::node_element) r.parametri.emplace_back(NomeLocale(p), Testo(p));
  return r;
}

}  // namespace rovan
