// Web price lists in tests: the publishing service in this process over a sample price list, a scripted
// service whose answers a test chooses, and a bare socket that answers what a broken server would. All
// listen on 127.0.0.1 at a port the system picks; nothing reaches the network.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/gestore.h"
#include "host/webrovan/service.h"
#include "hostlink/process_state.h"
#include "storage/listino_campione.h"
#include "tests/storage/listino_fixture.h"
#include "web/soap_envelope.h"

namespace rovan::test {

// The service publishing an SQLite price list, answering on its own threads until destroyed. The targets
// of the requests it answered are kept.
class ServizioInProcesso {
 public:
  // With a certificate and its key, over TLS.
  ServizioInProcesso(const std::string& file, int versione, const std::string& certificato = "", const std::string& chiave = "")
      : schema_(certificato.empty() ? "http" : "https") {
    ProcessState& p = Processo();
    p.containerMode = true;
    p.listinoAperto = "provider=sqlite;Database=" + file;
    auto g = std::make_unique<TGestore>(true);
    g->ripristina_da_database();
    servizio_ = std::make_unique<webrovan::ServizioWebRovan>(std::move(g), file, versione, [this](const std::string& riga) {
      const std::lock_guard<std::mutex> l(mutex_);
      richieste_.push_back(riga.substr(riga.find(' ') + 1));
    }, certificato, chiave);
    porta_ = servizio_->Avvia("127.0.0.1", 0);
  }
  std::string url() const { return schema_ + "://127.0.0.1:" + std::to_string(porta_); }
  // "METHOD TARGET STATUS" of each request answered so far. The service logs a request after its answer
  // is sent, so the last one may still be missing: richiesteAlTermine gives them all.
  std::vector<std::string> richieste() {
    const std::lock_guard<std::mutex> l(mutex_);
    return richieste_;
  }
  // Stops the service, which ends once every answer is logged, and gives the requests.
  std::vector<std::string> richiesteAlTermine() {
    servizio_->Ferma();
    return richieste();
  }

 private:
  std::string schema_;
  std::mutex mutex_;
  std::vector<std::string> richieste_;
  std::unique_ptr<webrovan::ServizioWebRovan> servizio_;  // stopped first: it logs into richieste_
  int porta_ = 0;
};

// A service whose answers the test sets: per SOAP operation a status and a body (500 and no body when not
// set), and for every GET the status and body of file. It records "OPERATION" or "GET TARGET" per request.
class ServizioFinto {
 public:
  ServizioFinto() {
    server_.Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      const std::optional<RichiestaSoap> r = LeggiRichiesta(req.body);
      const std::string op = r ? r->operazione : "?";
      Registra(op);
      const std::lock_guard<std::mutex> l(mutex_);
      auto it = soap.find(op);
      res.status = it != soap.end() ? it->second.first : 500;
      if (it != soap.end()) res.set_content(it->second.second, "text/xml");
    });
    server_.Get(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Registra("GET " + req.target);
      const std::lock_guard<std::mutex> l(mutex_);
      res.status = file.first;
      res.set_content(file.second, "application/octet-stream");
    });
    porta_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop asked for before the server runs would be lost.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~ServizioFinto() {
    server_.stop();
    thread_.join();
  }
  // Sets operation op to answer result (status 200).
  void Risponde(const std::string& op, const std::string& risultato) {
    const std::lock_guard<std::mutex> l(mutex_);
    soap[op] = {200, BustaRisposta(op, risultato)};
  }
  void Scrive(int status, const std::string& corpo) {
    const std::lock_guard<std::mutex> l(mutex_);
    file = {status, corpo};
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(porta_); }
  std::vector<std::string> richieste() {
    const std::lock_guard<std::mutex> l(mutex_);
    return richieste_;
  }

  std::map<std::string, std::pair<int, std::string>> soap;  // guarded by mutex_ once requests may come
  std::pair<int, std::string> file{404, ""};

 private:
  void Registra(const std::string& r) {
    const std::lock_guard<std::mutex> l(mutex_);
    richieste_.push_back(r);
  }
  httplib::Server server_;
  int porta_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> richieste_;
};

// A listening socket that, to each connection, sends risposta and then closes it, or, with tace, reads the
// request and sends nothing until the client gives up.
class ServerGrezzo {
 public:
  ServerGrezzo(std::string risposta, bool tace) : risposta_(std::move(risposta)), tace_(tace) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      throw std::runtime_error("socket");
    porta_ = ntohs(a.sin_port);
    if (pipe(stop_) != 0) throw std::runtime_error("pipe");
    thread_ = std::thread([this] { Servi(); });
  }
  ~ServerGrezzo() {
    (void)!write(stop_[1], "x", 1);
    thread_.join();
    close(fd_);
    close(stop_[0]);
    close(stop_[1]);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(porta_); }

 private:
  void Servi() {
    std::vector<int> aperte;
    for (;;) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(p, 2, -1) < 0 || (p[1].revents & POLLIN) != 0) break;
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      char buf[4096];
      (void)!recv(c, buf, sizeof buf, 0);
      if (tace_) {
        aperte.push_back(c);  // held open, silent, until the test ends
        continue;
      }
      (void)!send(c, risposta_.data(), risposta_.size(), MSG_NOSIGNAL);
      close(c);
    }
    for (int c : aperte) close(c);
  }
  std::string risposta_;
  bool tace_;
  int fd_ = -1;
  int porta_ = 0;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// The fixture: a fresh folder as the host's base folder (rovan.ini) and the temporary folder (the web
// cache), message boxes recorded.
class WebTest : public ListinoTest {
 protected:
  // The web cache lives in the temporary folder: each test gets its own, since ctest runs tests side by side.
  void SetUp() override {
    if (const char* tmp = std::getenv("TMPDIR")) tmpdir_ = tmp;
    setenv("TMPDIR", folder_.path().c_str(), 1);
    ListinoTest::SetUp();
  }
  void TearDown() override {
    ListinoTest::TearDown();
    if (tmpdir_) setenv("TMPDIR", tmpdir_->c_str(), 1);
    else unsetenv("TMPDIR");
  }
  // A sample price list of n items in the test folder.
  std::string Campione(int64_t articoli = 300) {
    const std::string file = folder_.File("campione.sqlite");
    OpzioniCampione o;
    o.articoli = articoli;
    ScriviListinoCampione(file, o);
    return file;
  }
  // A web data module on address.
  static std::unique_ptr<TDMMain> ListinoWeb(const std::string& indirizzo) {
    auto dm = std::make_unique<TDMMain>();
    dm->SettaConnessione(indirizzo, 0);
    return dm;
  }

 private:
  std::optional<std::string> tmpdir_;
};

}  // namespace rovan::test
