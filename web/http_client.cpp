#include "web/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

#include "hostlink/settings.h"
#include "web/errore_web.h"

namespace rovan {
namespace {

// The part of url that names the server ("https://host:port") and the rest ("/path?query", "/" when
// none). Throws ErroreWeb for an address of another scheme.
std::pair<std::string, std::string> Dividi(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://"))
    throw ErroreWeb("indirizzo web non valido: " + url);
  const size_t host = url.find("://") + 3;
  const size_t percorso = url.find_first_of("/?", host);
  if (percorso == host || host == url.size()) throw ErroreWeb("indirizzo web non valido: " + url);
  if (percorso == std::string::npos) return {url, "/"};
  std::string resto = url.substr(percorso);
  if (resto.front() == '?') resto.insert(0, "/");
  return {url.substr(0, percorso), resto};
}

// A client of the server of url, with the timeouts of the settings; the path goes out as written.
std::unique_ptr<httplib::Client> Cliente(const std::string& server) {
  auto c = std::make_unique<httplib::Client>(server);
  if (!c->is_valid()) throw ErroreWeb("indirizzo web non valido: " + server);
  const TempiWeb t = TempiDaImpostazioni();
  c->set_connection_timeout(t.connessione, 0);
  c->set_read_timeout(t.lettura, 0);
  c->set_write_timeout(t.lettura, 0);
  c->set_url_encode(false);  // codes are encoded by CodificaPerUrl, once
  if (const std::string ca = FileImpostazioni().ReadString("web", "CertificatiCA", ""); !ca.empty()) c->set_ca_cert_path(ca);
  return c;
}

// The one conversion of a failed request into the error the callers see.
[[noreturn]] void Fallita(const std::string& url, const httplib::Result& r) {
  if (!r) throw ErroreWeb("connessione web fallita (" + httplib::to_string(r.error()) + "): " + url);
  throw ErroreWeb("il servizio web ha risposto HTTP " + std::to_string(r->status) + ": " + url);
}

}  // namespace

TempiWeb TempiDaImpostazioni() {
  const ProfileFile& ini = FileImpostazioni();
  return {std::max(1, ini.ReadInteger("web", "TimeoutConnessione", 5)),
          std::max(1, ini.ReadInteger("web", "TimeoutLettura", 15))};
}

std::string PostaSoap(const std::string& url, const std::string& azione, const std::string& busta) {
  const auto [server, percorso] = Dividi(url);
  const httplib::Headers intestazioni{{"SOAPAction", azione}};
  const httplib::Result r = Cliente(server)->Post(percorso, intestazioni, busta, "text/xml; charset=utf-8");
  if (r && (r->status == 200 || (r->status == 500 && !r->body.empty()))) return r->body;
  Fallita(url, r);
}

std::string ScaricaHttp(const std::string& url) {
  const auto [server, percorso] = Dividi(url);
  const httplib::Result r = Cliente(server)->Get(percorso);
  if (r && r->status == 200) return r->body;
  Fallita(url, r);
}

std::string CodificaPerUrl(const std::string& testo) {
  static const char kEsa[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : testo) {
    if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kEsa[c >> 4];
      out += kEsa[c & 15];
    }
  }
  return out;
}

}  // namespace rovan
