// SOAP 1.1 document/literal envelopes of the web price-list service, built and read with pugixml, for
// the client (requests out, results in) and for the service that publishes a price list (the reverse).
//
// A request of operation Op with parameters p1..pn, and its answer:
//
//   <soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>
//     <Op xmlns="kNamespaceWebRovan"><p1>v1</p1>...</Op>
//   </soap:Body></soap:Envelope>
//
//   ... <OpResponse xmlns="kNamespaceWebRovan"><OpResult>result</OpResult></OpResponse> ...
//
// A failure is answered as a soap:Fault (faultcode, faultstring) with HTTP status 500. The SOAP action of
// an operation is the namespace followed by its name. Element names are compared without their prefix.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rovan {

// The service's namespace URI.
inline constexpr const char* kNamespaceWebRovan = "http://rovan.invalid/WebRovan/";

using ParametriSoap = std::vector<std::pair<std::string, std::string>>;  // name, value, in order

// The SOAPAction header of an operation: the namespace followed by the name, in quotes.
std::string AzioneSoap(const std::string& operazione);

std::string BustaRichiesta(const std::string& operazione, const ParametriSoap& parametri);
std::string BustaRisposta(const std::string& operazione, const std::string& risultato);
// faultcode is "soap:Client" for a request the service cannot read, "soap:Server" otherwise.
std::string BustaFault(bool colpaDelChiamante, const std::string& testo);

// The result text of operation's answer. Throws ErroreWeb with the fault's text for a SOAP fault, and
// with "risposta del servizio web non valida" for a text that is not that operation's answer.
std::string LeggiRisultato(const std::string& corpo, const std::string& operazione);

struct RichiestaSoap {
  std::string operazione;
  ParametriSoap parametri;
  // The value of a parameter; nullopt when the request has none of that name.
  std::optional<std::string> Parametro(const std::string& nome) const;
};
// The operation and parameters of a request; nullopt for a text that is not a SOAP request.
std::optional<RichiestaSoap> LeggiRichiesta(const std::string& corpo);

}  // namespace rovan
