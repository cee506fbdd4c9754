// The HTTP side of the web price list: SOAP requests to the service and downloads from the repository,
// over "http:" or "https:" (TLS through OpenSSL, the server's certificate checked against the system's).
//
// Every request has a connection and a read timeout, so a service that never answers costs the host a
// few seconds, not its life. They are read from "rovan.ini" at each request:
//   [web] TimeoutConnessione  Integer  5   seconds to connect
//   [web] TimeoutLettura      Integer  15  seconds a read may wait for the next bytes
//   [web] CertificatiCA       string   ""  a PEM file of the certificates "https:" servers are checked
//                                          against, instead of the system's (a service with its own)
// A timeout below 1 counts as 1.
// Thread rule: any thread; nothing is shared between calls.
#pragma once

#include <string>

namespace rovan {

struct TempiWeb {
  int connessione;  // seconds
  int lettura;      // seconds
};
TempiWeb TempiDaImpostazioni();

// POSTs a SOAP envelope to url with that SOAPAction and gives back the answer's body when the status is
// 200, or 500 with a body (a SOAP fault, which the caller reads). Throws ErroreWeb for an address that is
// not "http:" or "https:", a connection or read failure (a timeout included) and any other status.
std::string PostaSoap(const std::string& url, const std::string& azione, const std::string& busta);

// GETs url: the whole body of a 200 answer. Throws ErroreWeb as PostaSoap does; a body cut short (fewer
// bytes than its declared length, a broken chunk) is a read failure.
std::string ScaricaHttp(const std::string& url);

// text with every byte but letters, digits and "-._~" written as %XX, for a code placed in an address.
std::string CodificaPerUrl(const std::string& testo);

}  // namespace rovan
