// rovan: the catalogue maker's command line. It links the core directly.
//
//   rovan COMMAND [ARGS]     (rovan help lists the commands)
//
// Exit status: 0 done, 1 failed, 2 a mistake in the command line. A failure or a mistake is one line on
// stderr, "rovan COMMAND: " and what went wrong, naming the file, connection or argument at fault.
#include <cstdio>
#include <exception>
#include <string>

#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/standard_output.h"

#ifndef ROVAN_VERSION
#error "ROVAN_VERSION comes from the build"
#endif

namespace rovan::cli {
namespace {

void Usage() {
  std::printf("usage: rovan COMMAND [ARGS]\n"
              "  help [COMMAND]\n      this text, or the use of one command (also: rovan COMMAND --help)\n"
              "  --version\n      the version of rovan\n");
  for (const auto& c : Comandi()) std::printf("  %s %s\n      %s\n", c.nome, c.sintassi, c.scopo);
}

void UsoComando(const Comando& c) { std::printf("usage: rovan %s %s\n  %s\n", c.nome, c.sintassi, c.scopo); }

const Comando* Trova(const std::string& nome) {
  for (const auto& c : Comandi())
    if (nome == c.nome) return &c;
  return nullptr;
}

bool ChiedeAiuto(const Argomenti& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

// The exit status; what the command printed is still in the standard output's buffer.
int Esegui(const Argomenti& args) {
  if (args.empty()) {
    std::fprintf(stderr, "rovan: a COMMAND is missing (rovan help lists the commands)\n");
    return 2;
  }
  const std::string& nome = args[0];
  if (nome == "--version") {
    std::printf("rovan %s\n", ROVAN_VERSION);
    return 0;
  }
  if (nome == "help" || nome == "--help" || nome == "-h") {
    if (args.size() == 1) {
      Usage();
      return 0;
    }
    if (args.size() > 2) {
      std::fprintf(stderr, "rovan help: unexpected argument '%s'\n", args[2].c_str());
      return 2;
    }
    const Comando* c = Trova(args[1]);
    if (c == nullptr) {
      std::fprintf(stderr, "rovan help: '%s' is not a command (rovan help lists them)\n", args[1].c_str());
      return 2;
    }
    UsoComando(*c);
    return 0;
  }
  const Comando* c = Trova(nome);
  if (c == nullptr) {
    std::fprintf(stderr, "rovan: '%s' is not a command (rovan help lists them)\n", nome.c_str());
    return 2;
  }
  const Argomenti argomenti(args.begin() + 1, args.end());
  if (ChiedeAiuto(argomenti)) {
    UsoComando(*c);
    return 0;
  }
  try {
    return c->esegui(argomenti);
  } catch (const ErroreUso& e) {
    std::fprintf(stderr, "rovan %s: %s\n", c->nome, e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rovan %s: %s\n", c->nome, e.what());
    return 1;
  }
}

}  // namespace
}  // namespace rovan::cli

int main(int argc, char** argv) {
  const rovan::cli::Argomenti args(argv + 1, argv + argc);
  const int esito = rovan::cli::Esegui(args);
  if (esito != 0) return esito;  // its one line is said
  const std::string errore = rovan::cli::ErroreUscitaStandard();
  if (errore.empty()) return 0;
  std::fprintf(stderr, "rovan: cannot write the output: %s\n", errore.c_str());
  return 1;
}
