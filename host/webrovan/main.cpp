// webrovan: publishes a price list as a web price list, for hosts to browse over HTTP.
//
//   webrovan serve CONNECTION [--port N] [--bind ADDRESS] [--version N]
//
// The price list is restored once, as a container restores it; the service (service.h) then answers until
// SIGINT or SIGTERM. Its address goes to the standard output as soon as it listens, each request to the
// standard error. Exit status: 0 stopped by a signal, 1 failed, 2 a mistake in the command line; a failure
// or a mistake is one line on stderr naming its cause.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "host/rovan/command_options.h"
#include "host/rovan/engine_argument.h"
#include "host/rovan/open_price_list.h"
#include "host/webrovan/service.h"

#ifndef ROVAN_VERSION
#error "ROVAN_VERSION comes from the build"
#endif

namespace rovan::webrovan {
namespace {

constexpr const char* kUso =
    "usage: webrovan serve CONNECTION [--port N] [--bind ADDRESS] [--version N] [--cert FILE --key FILE]\n"
    "  publishes the price list CONNECTION (a connection string or an SQLite file) as a web price list:\n"
    "  hosts open http://ADDRESS:PORT (default 127.0.0.1:8080; port 0 takes a free one) and find the\n"
    "  service at /WebRovan.asmx, the items at /GetOggetto.ashx?Img=CODE or ?Cmp=CODE and at\n"
    "  /Img/CODE.bin or /Cmp/CODE.bin. --version N is the version the service reports (default 1): change\n"
    "  it when the price list changes, so hosts empty their caches. With a certificate and its private key\n"
    "  (PEM) it speaks TLS, at https://ADDRESS:PORT. SIGINT or SIGTERM stops it.\n"
    "webrovan --version\n";

int Servi(const std::vector<std::string>& args) {
  const cli::ArgomentiLetti letti = cli::LeggiArgomenti(
      args, {.posizionali = {"CONNECTION"}, .obbligatori = 1,
             .numeri = {{"--port", 65535}, {"--version", 2147483647}}, .testi = {"--bind", "--cert", "--key"}});
  const std::string& listino = letti.posizionali[0];
  const std::string indirizzo = letti.Testo("--bind", "127.0.0.1");
  const std::string certificato = letti.Testo("--cert", ""), chiave = letti.Testo("--key", "");
  if (certificato.empty() != chiave.empty()) throw cli::ErroreUso("--cert and --key go together");

  // The signals wait for the main thread, whatever thread they reach: every thread started from here on
  // inherits the mask.
  sigset_t segnali;
  sigemptyset(&segnali);
  for (int s : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&segnali, s);
  pthread_sigmask(SIG_BLOCK, &segnali, nullptr);

  ServizioWebRovan servizio(cli::RipristinaMotore(listino), cli::NomeListino(listino),
                            static_cast<int>(letti.Numero("--version", 1)),
                            [](const std::string& riga) { std::fprintf(stderr, "%s\n", riga.c_str()); },
                            certificato, chiave);
  // SIGUSR1 wakes the main thread when the service ends by itself.
  const int porta = servizio.Avvia(indirizzo, static_cast<int>(letti.Numero("--port", 8080)), [] { kill(getpid(), SIGUSR1); });
  std::printf("%s://%s:%d\n", certificato.empty() ? "http" : "https", indirizzo.c_str(), porta);
  std::fflush(stdout);
  int segnale = 0;
  sigwait(&segnali, &segnale);
  servizio.Ferma();
  std::fprintf(stderr, "webrovan: stopped\n");
  return 0;
}

int Esegui(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fprintf(stderr, "webrovan: a COMMAND is missing (webrovan --help describes them)\n");
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::printf("%s", kUso);
    return 0;
  }
  if (args[0] == "--version") {
    std::printf("webrovan %s\n", ROVAN_VERSION);
    return 0;
  }
  if (args[0] != "serve") {
    std::fprintf(stderr, "webrovan: '%s' is not a command (webrovan --help describes them)\n", args[0].c_str());
    return 2;
  }
  const std::vector<std::string> resto(args.begin() + 1, args.end());
  for (const std::string& a : resto) {
    if (a == "--help" || a == "-h") {
      std::printf("%s", kUso);
      return 0;
    }
  }
  try {
    return Servi(resto);
  } catch (const cli::ErroreUso& e) {
    std::fprintf(stderr, "webrovan serve: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "webrovan serve: %s\n", e.what());
    return 1;
  }
}

}  // namespace
}  // namespace rovan::webrovan

int main(int argc, char** argv) { return rovan::webrovan::Esegui(std::vector<std::string>(argv + 1, argv + argc)); }
