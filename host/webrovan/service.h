// The web service that publishes one price list as a web price list, on cpp-httplib.
//
//   POST .../WebRovan.asmx     the SOAP operations (web/soap_envelope.h): GetIdVersione, GetIpRemoto,
//                              ConnessioneListino, GetTree, GetTreeLingua, GetFilesComposto,
//                              GetFilesComposto2, GetAppVersione, GetFiltri
//   GET  /GetOggetto.ashx?Img=CODE, ?Cmp=CODE     an item's picture or definition (the query form)
//   GET  .../Img/CODE.bin, .../Cmp/CODE.bin       the same (the path form, under any repository prefix)
//
// The tree text of each language is built once, on first request, from the engine's tree (tree_text.h).
// A definition is the item's stored script, or the placeholder script when it is empty, lines ending in
// CR LF, UTF-8; a picture is the stored picture's bytes unchanged. Requests are served one at a time,
// since the engine and its connection are not shared between threads; each is logged in one line.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/gestore.h"
#include "web/soap_envelope.h"

namespace rovan::webrovan {

class ServizioWebRovan {
 public:
  using Registro = std::function<void(const std::string& riga)>;
  // gestore: the price list restored (its data module 0 gives the item files), owned from now on.
  // nomeListino answers ConnessioneListino (passwords hidden by the caller); versione answers GetIdVersione.
  // With a certificate and its private key (PEM files) the service speaks TLS ("https:"); throws
  // std::runtime_error when they cannot be read.
  ServizioWebRovan(std::unique_ptr<TGestore> gestore, std::string nomeListino, int versione, Registro registro,
                   const std::string& certificato = "", const std::string& chiave = "");
  ~ServizioWebRovan();
  ServizioWebRovan(const ServizioWebRovan&) = delete;
  ServizioWebRovan& operator=(const ServizioWebRovan&) = delete;

  // Binds to address and port (0: a free port chosen by the system) and answers on threads of its own
  // until Ferma; returns the port bound once it listens. finito, when given, is called on the service's
  // thread if the service stops by itself. Throws std::runtime_error naming the address when it cannot bind.
  int Avvia(const std::string& indirizzo, int porta, std::function<void()> finito = {});
  // Stops answering and waits for the service's threads; nothing when not started. Also on destruction.
  void Ferma();

 private:
  void RispondiSoap(const httplib::Request& req, httplib::Response& res);
  void RispondiFile(bool immagine, const std::string& codice, httplib::Response& res);
  // The answer of one operation; throws std::invalid_argument for a request the service cannot read.
  std::string Operazione(const std::string& nome, const RichiestaSoap& r, const httplib::Request& req);
  int FileComposto(const std::string& codice);
  const std::string& Albero(int lingua);

  std::unique_ptr<TGestore> m_Gestore;
  std::string m_NomeListino;
  int m_Versione;
  Registro m_Registro;
  std::mutex m_Mutex;                      // one request at a time on the engine and its connection
  std::map<int, std::string> m_Alberi;     // tree text by language, guarded by m_Mutex
  std::unique_ptr<httplib::Server> m_Server;  // an httplib::SSLServer with a certificate
  std::atomic<bool> m_Uscito{false};       // the server's thread has left listening
  std::thread m_Thread;                    // runs the server between Avvia and Ferma
};

}  // namespace rovan::webrovan
