/*
 * Answers the web price list's HTTP requests from one restored TGestore. SOAP posts to
 * WebRovan.asmx go through RispondiSoap to Operazione, and item requests, by query or by an /Img
 * or /Cmp path, go to RispondiFile. Avvia binds the server and runs it on its own thread, and
 * Ferma, also called by the destructor, stops and joins it. m_Mutex serializes every use of the
 * engine and its database, and tree texts are kept per language after their first request.
 */
#include "host/webrovan/service.h"

#include <stdexcept>
#include <vector>

#include "host/webrovan/tree_text.h"
#include "pictures/ImageDB.h"
#include "platform/text_utils.h"
#include "plugin/host_script.h"
#include "storage/item_pictures.h"
#include "storage/item_script.h"

namespace rovan::webrovan {
namespace {

// The container interface version a published price list is browsed with (IRovanContainer::VersionId).
constexpr int kVersioneApp = 13;

// Requests larger than this are no SOAP request of ours.
constexpr size_t kRichiestaMassima = 1 << 20;

// Only 0 to 10 are accepted. A missing or non-numeric id throws invalid_argument, which
// RispondiSoap answers with BustaFault(true, ...) rather than BustaFault(false, ...).
int LinguaRichiesta(const RichiestaSoap& r) {
  const std::optional<std::string> id = r.Parametro("id");
  int lingua = -1;
  if (!id || !TryParseInt(*id, lingua) || lingua < 0 || lingua > 10) throw std::invalid_argument("id: lingua da 0 a 10");
  return lingua;
}

std::string CodiceRichiesta(const RichiestaSoap& r) {
  std::optional<std::string> cod = r.Parametro("cod");
  if (!cod) throw std::invalid_argument("cod mancante");
  return *cod;
}

}  // namespace

// Without a certificate the server speaks plain HTTP. With one it is an SSLServer built from the
// two PEM files, and is_valid below checks that they loaded.
ServizioWebRovan::ServizioWebRovan(std::unique_ptr<TGestore> gestore, std::string nomeListino, int versione,
                                   Registro registro, const std::string& certificato, const std::string& chiave)
    : m_Gestore(std::move(gestore)), m_NomeListino(std::move(nomeListino)), m_Versione(versione),
      m_Registro(std::move(registro)),
      m_Server(certificato.empty() ? std::make_unique<httplib::Server>()
                                   : std::make_unique<httplib::SSLServer>(certificato.c_str(), chiave.c_str())) {
  if (!m_Server->is_valid()) throw std::runtime_error(certificato + ", " + chiave + ": not a certificate and its private key");
  m_Server->set_payload_max_length(kRichiestaMassima);
  m_Server->Post(R"((.*/)?WebRovan\.asmx)", [this](const httplib::Request& req, httplib::Response& res) { RispondiSoap(req, res); });
  m_Server->Get("/GetOggetto.ashx", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param("Img")) RispondiFile(true, req.get_param_value("Img"), res);
    else if (req.has_param("Cmp")) RispondiFile(false, req.get_param_value("Cmp"), res);
    else res.status = 400;
  });
  // matches[2] is Img or Cmp and matches[3] is the code: /Img/AB12.bin asks for the picture of
  // AB12.
  m_Server->Get(R"((.*)/(Img|Cmp)/(.+)\.bin)", [this](const httplib::Request& req, httplib::Response& res) {
    RispondiFile(req.matches[2] == "Img", req.matches[3], res);
  });
  // Each request is handed to m_Registro as one line with its status, but only when a registro was
  // given.
  m_Server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    if (m_Registro) m_Registro(req.remote_addr + " " + req.method + " " + req.target + " " + std::to_string(res.status));
  });
}

ServizioWebRovan::~ServizioWebRovan() { Ferma(); }

int ServizioWebRovan::Avvia(const std::string& indirizzo, int porta, std::function<void()> finito) {
  // Port 0 asks for any free port and returns it. A given port returns itself on success and -1
  // otherwise, and each failure ends in the throw below.
  const int collegata = porta == 0 ? m_Server->bind_to_any_port(indirizzo) : m_Server->bind_to_port(indirizzo, porta) ? porta : -1;
  if (collegata <= 0) throw std::runtime_error(indirizzo + ":" + std::to_string(porta) + ": cannot listen there");
  porta = collegata;
  // m_Uscito is set once listen_after_bind returns, so the wait below also ends when the server
  // stops or fails to start. finito then tells the caller.
  m_Thread = std::thread([this, finito = std::move(finito)] {
    m_Server->listen_after_bind();
    m_Uscito = true;
    if (finito) finito();
  });
  // A stop asked for before the server runs would be lost, and the server would never end.
  while (!m_Server->is_running() && !m_Uscito) std::this_thread::yield();
  return porta;
}

void ServizioWebRovan::Ferma() {
  // Returns at once when Avvia started no thread or the thread is already joined, so the
  // destructor can follow an earlier Ferma.
  if (!m_Thread.joinable()) return;
  m_Server->stop();
  m_Thread.join();
}

void ServizioWebRovan::RispondiSoap(const httplib::Request& req, httplib::Response& res) {
  const std::optional<RichiestaSoap> r = LeggiRichiesta(req.body);
  std::string busta;
  try {
    if (!r) throw std::invalid_argument("non è una richiesta SOAP");
    // A client that names its action must name the one it sends.
    if (req.has_header("SOAPAction") && req.get_header_value("SOAPAction") != AzioneSoap(r->operazione))
      throw std::invalid_argument("SOAPAction " + req.get_header_value("SOAPAction") + " non corrisponde a " + r->operazione);
    // Only the operation runs under the lock. Parsing and the SOAPAction check do not touch the
    // engine.
    const std::lock_guard<std::mutex> uno(m_Mutex);
    busta = BustaRisposta(r->operazione, Operazione(r->operazione, *r, req));
  } catch (const std::invalid_argument& e) {
    res.status = 500;
    busta = BustaFault(true, e.what());
  } catch (const std::exception& e) {
    res.status = 500;
    busta = BustaFault(false, e.what());
  }
  res.set_content(busta, "text/xml; charset=utf-8");
}

// Each result is a bare text that BustaRisposta wraps. GetFilesComposto reduces FileComposto's
// flags to true or false, while GetFilesComposto2 sends them as a number from 0 to 3.
std::string ServizioWebRovan::Operazione(const std::string& nome, const RichiestaSoap& r, const httplib::Request& req) {
  if (nome == "GetIdVersione") return std::to_string(m_Versione);
  if (nome == "GetIpRemoto") return req.remote_addr;
  if (nome == "ConnessioneListino") return m_NomeListino;
  if (nome == "GetTree") return Albero(0);
  if (nome == "GetTreeLingua") return Albero(LinguaRichiesta(r));
  if (nome == "GetFilesComposto") return FileComposto(CodiceRichiesta(r)) != 0 ? "true" : "false";
  if (nome == "GetFilesComposto2") return std::to_string(FileComposto(CodiceRichiesta(r)));
  if (nome == "GetAppVersione") return std::to_string(kVersioneApp);
  // Web price lists have no filter characteristics.
  if (nome == "GetFiltri") return "";
  throw std::invalid_argument("operazione sconosciuta: " + nome);
}

// try_emplace adds an empty entry only for a language not yet asked for, and that entry is then
// filled with the tree text. Later calls for the same language return the stored text without
// rebuilding it.
const std::string& ServizioWebRovan::Albero(int lingua) {
  auto [it, nuovo] = m_Alberi.try_emplace(lingua);
  if (nuovo) it->second = TestoAlbero(*m_Gestore, lingua);
  return it->second;
}

// Sets bit 2 when LeggiBlobNew returns more than 0 for the code and bit 1 when it has a picture,
// so both give 3 and a picture alone gives 1. It runs under the lock taken by RispondiSoap.
int ServizioWebRovan::FileComposto(const std::string& codice) {
  TDMMain& dm = *m_Gestore->GetDMMain(0);
  std::vector<std::string> righe;
  bool generico = false;
  int flag = LeggiBlobNew(dm, codice, righe, generico) > 0 ? 2 : 0;
  std::unique_ptr<TImageDB> img = GetImageDB(dm, codice);
  if (img && img->tipo() != imdbNone) flag |= 1;
  return flag;
}

void ServizioWebRovan::RispondiFile(bool immagine, const std::string& codice, httplib::Response& res) {
  // Takes the lock itself, since it runs from the GET handlers and not through RispondiSoap.
  const std::lock_guard<std::mutex> uno(m_Mutex);
  TDMMain& dm = *m_Gestore->GetDMMain(0);
  std::string byte;
  if (immagine) {
    if (std::unique_ptr<TImageDB> img = GetImageDB(dm, codice); img && img->tipo() != imdbNone) img->GetStream(0, 0, byte, 0);
  } else {
    std::vector<std::string> righe;
    bool generico = false;
    const int esito = LeggiBlobNew(dm, codice, righe, generico);
    // When LeggiBlobNew returns 1, righe goes through ScriptCompostoVuoto before the lines are
    // joined with CR LF.
    if (esito == 1) ScriptCompostoVuoto(righe);
    for (const std::string& riga : righe) byte += riga + "\r\n";
  }
  // No bytes, whether for no picture or for no lines, is answered with 404 and no body.
  if (byte.empty()) {
    res.status = 404;
    return;
  }
  res.set_content(byte, "application/octet-stream");
}

}  // namespace rovan::webrovan
