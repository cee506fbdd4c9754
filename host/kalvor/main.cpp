// kalvor: a command-line host for the plug-in.
//
// Like the design application, it has its engine library (libmotore.so) in the process, configures it,
// loads librovan.so with dlopen and obtains the plug-in's interfaces through get_InstanceByName.
//
//   kalvor [--host FILE] [--listino CONNECTION] [COMMAND [ARGS]]
//
// COMMAND is info (the default: the interfaces obtained), tree, codes ID [ID2], codes-path PATH, find
// PATTERN [--descrizioni], item CODE [FILE], image CODE FILE [W H], json or command "LINE" (see browse.h).
// --host FILE (or the environment variable KALVOR_HOST) names the host's settings file (see
// host/motore/host_config.h): with it the plug-in takes its price lists and switches from the host's
// variables.
// --listino CONNECTION (a connection string or an SQLite file) opens that price list as a host in
// container mode does (IRovan.apriListino). ROVAN_PLUGIN overrides where the plug-in is looked for
// (default: ../lib/librovan.so beside this program).
// Exit status: 0 done, 1 failed, 2 a mistake in the command line; a failure is one line on stderr.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/kalvor/browse.h"
#include "host/kalvor/event_sink.h"
#include "host/motore/host_config.h"
#include "host/motore/motore_host.h"
#include "host/rovan/command_options.h"
#include "host/rovan/connection_argument.h"
#include "host/rovan/standard_output.h"
#include "hostlink/ItfKalvor.h"
#include "hostlink/ItfRovan.h"
#include "platform/code_page.h"
#include "platform/dynamic_library.h"
#include "platform/system_paths.h"
#include "plugin/interface_ref.h"

namespace {

void Usage() {
  std::printf("usage: kalvor [--host FILE] [--listino CONNECTION] [info | tree | codes ID [ID2] | codes-path PATH\n"
              "              | find PATTERN [--descrizioni] | item CODE [FILE] | image CODE FILE [W H] | json\n"
              "              | command \"LINE\"]\n"
              "       kalvor --help | --version\n");
}

// An interface the plug-in must hand out, by name; throws when it does not.
void* Ottieni(rovan::TGetInstanceByName get, const char* nome) {
  void* obj = nullptr;
  get(nome, &obj);
  if (obj == nullptr) throw std::runtime_error(std::string("the plug-in hands out no ") + nome);
  return obj;
}

// The host's sink, set on IRovanEvent while a command runs and taken back before the sink goes.
class SinkImpostato {
 public:
  SinkImpostato(rovan::IRovanEvent& evento, kalvor::EventSink& sink) : evento_(evento) { evento_.SetSink(&sink); }
  ~SinkImpostato() { evento_.SetSink(nullptr); }
  SinkImpostato(const SinkImpostato&) = delete;
  SinkImpostato& operator=(const SinkImpostato&) = delete;

 private:
  rovan::IRovanEvent& evento_;
};

// Opens a container the way the design application does and runs a browsing command in it; throws what
// Sfoglia throws, and when the plug-in hands out no interface.
int Comando(rovan::TGetInstanceByName get, const std::string& listino, const std::string& comando,
            const std::vector<std::string>& args) {
  auto* evento = static_cast<rovan::IRovanEvent*>(Ottieni(get, "IRovanEvent"));
  kalvor::EventSink eventi;
  const SinkImpostato sink(*evento, eventi);
  // A host that names the price list itself works in container mode; otherwise the aliases decide.
  auto* rovan = static_cast<rovan::IRovan*>(Ottieni(get, listino.empty() ? "IRovan.1" : "IRovan"));
  rovan->createRovan2();
  const rovan::Rif<rovan::IRovanContainer> container(static_cast<rovan::IRovanContainer*>(Ottieni(get, "IRovanContainer.7")));
  if (!listino.empty()) rovan->apriListino(rovan::Utf8ToAnsi(rovan::cli::Connessione(listino)).c_str());
  return kalvor::Sfoglia(*container, eventi, comando, args);
}

std::string PluginPath() {
  if (const char* env = std::getenv("ROVAN_PLUGIN"); env != nullptr && *env != '\0') return env;
  // Installed, the plug-in lies in the library folder the install was configured with (lib/<multiarch>
  // under /usr); in the build tree, in lib.
  const std::string sopra = rovan::ExecutableFolder() + "../";
  const std::string installato = sopra + ROVAN_LIBDIR "/librovan.so";
  std::error_code ec;
  return std::filesystem::exists(installato, ec) ? installato : sopra + "lib/librovan.so";
}

// Prints what the host obtains from the plug-in.
int Info(const rovan::DynamicLibrary& plugin, rovan::TGetInstanceByName get) {
  std::printf("plug-in: %s\n", plugin.fileName().c_str());

  void* obj = nullptr;
  get("IRovan", &obj);
  if (auto* rovan = static_cast<rovan::IRovan*>(obj)) std::printf("IRovan: VersionId %d\n", rovan->VersionId());
  else std::printf("IRovan: not obtained\n");

  obj = nullptr;
  get("IRovanEvent", &obj);
  std::printf("IRovanEvent: %s\n", obj != nullptr ? "obtained" : "not obtained");

  obj = nullptr;
  int32_t result = get("IRovanContainer.7", &obj);
  if (auto* container = static_cast<rovan::IRovanContainer*>(obj)) {
    std::printf("IRovanContainer.7: VersionId %d\n", container->VersionId());
    container->Release();
  } else {
    std::printf("IRovanContainer.7: not obtained (%d)\n", result);
  }

  kalvor::Host& host = kalvor::Host::Instance();
  int bound = 0;
  for (const char* name : rovan::kHostInterfaceNames) bound += host.ReferenceCount(name) > 0;
  std::printf("host interfaces held by the plug-in: %d of 18\n", bound);
  std::printf("status sink advised: %s\n", host.AdvisedSinks() > 0 ? "yes" : "no");
  for (const auto& line : host.log()) std::printf("host log: %s\n", line.text.c_str());
  return 0;
}

// The exit status of the whole run; failures are printed here, one line each.
int Esegui(int argc, char** argv) {
  std::string hostFile, listino;
  if (const char* env = std::getenv("KALVOR_HOST")) hostFile = env;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--host" || a == "--listino") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "kalvor: %s: the value is missing\n", a.c_str());
        return 2;
      }
      (a == "--host" ? hostFile : listino) = argv[++i];
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (a == "--version") {
      std::printf("kalvor %s\n", ROVAN_VERSION);
      return 0;
    } else if (a.starts_with("--") && a != "--descrizioni") {
      std::fprintf(stderr, "kalvor: %s: unknown option\n", a.c_str());
      return 2;
    } else {
      args.push_back(a);
    }
  }

  kalvor::Host& host = kalvor::Host::Instance();
  host.SetBasePath(rovan::ExecutableFolder());
  if (!hostFile.empty()) {
    std::string error = kalvor::ConfigureHost(hostFile);
    if (!error.empty()) {
      std::fprintf(stderr, "kalvor: %s\n", error.c_str());
      return 1;
    }
  }

  auto plugin = rovan::DynamicLibrary::Open(PluginPath());
  if (!plugin) {
    std::fprintf(stderr, "kalvor: cannot load %s: %s\n", PluginPath().c_str(),
                 rovan::DynamicLibrary::LastLoadError().c_str());
    return 1;
  }
  auto get = plugin->Function<rovan::TGetInstanceByName>("get_InstanceByName");
  if (get == nullptr) {
    std::fprintf(stderr, "kalvor: %s exports no get_InstanceByName\n", plugin->fileName().c_str());
    return 1;
  }
  const std::string comando = args.empty() ? "info" : args[0];
  try {
    if (comando == "info") {
      if (args.size() > 1) throw rovan::cli::ErroreUso("unexpected argument '" + args[1] + "'");
      return Info(*plugin, get);
    }
    return Comando(get, listino, comando, std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const rovan::cli::ErroreUso& e) {
    std::fprintf(stderr, "kalvor %s: %s\n", comando.c_str(), e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kalvor %s: %s\n", comando.c_str(), e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int esito = Esegui(argc, argv);
  if (esito != 0) return esito;  // its one line is said
  const std::string errore = rovan::cli::ErroreUscitaStandard();
  if (errore.empty()) return 0;
  std::fprintf(stderr, "kalvor: cannot write the output: %s\n", errore.c_str());
  return 1;
}
