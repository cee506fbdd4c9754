// rovan json CONNECTION [FILE]: the JSON text of the tab tree, to FILE or to the standard output.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "engine/json_writer.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/engine_argument.h"
#include "platform/progress_window.h"

namespace rovan::cli {
namespace {

constexpr size_t kBlocco = size_t{1} << 20;  // the text of a large price list runs to hundreds of megabytes

struct ChiudiFile {
  void operator()(FILE* f) const { std::fclose(f); }
};

std::string Causa(int errore) { return errore != 0 ? std::strerror(errore) : "write error"; }

// Writes testo to out block by block, the bar following; 0, or the errno of the write that failed.
int Scrivi(FILE* out, std::string_view testo) {
  TOpenSplash avanzamento(0, static_cast<int>((testo.size() + kBlocco - 1) / kBlocco), "Writing the JSON text");
  for (size_t fatto = 0; fatto < testo.size(); fatto += kBlocco) {
    const size_t n = std::min(kBlocco, testo.size() - fatto);
    errno = 0;
    if (std::fwrite(testo.data() + fatto, 1, n, out) != n) return errno != 0 ? errno : EIO;
    avanzamento.Step(1);
  }
  return 0;
}

// Writes the text into a new file; a file that could not be written whole is removed.
void ScriviFile(const std::string& file, std::string_view testo) {
  errno = 0;
  std::unique_ptr<FILE, ChiudiFile> out(std::fopen(file.c_str(), "wb"));
  if (!out) throw std::runtime_error(file + ": " + Causa(errno));
  int errore = Scrivi(out.get(), testo);
  errno = 0;
  if (std::fclose(out.release()) != 0 && errore == 0) errore = errno != 0 ? errno : EIO;
  if (errore == 0) return;
  std::error_code ignorato;
  // Only a file of ours: a device such as /dev/full stays.
  if (std::filesystem::is_regular_file(file, ignorato)) std::filesystem::remove(file, ignorato);
  throw std::runtime_error(file + ": " + Causa(errore));
}

int Json(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION", "FILE"}, .obbligatori = 1});
  std::unique_ptr<TGestore> g = RipristinaMotore(letti.posizionali[0]);
  JsonLines testo;
  g->ScriviGestJson(testo);
  if (letti.posizionali.size() == 2) ScriviFile(letti.posizionali[1], testo.testo());
  else if (const int errore = Scrivi(stdout, testo.testo()); errore != 0)
    throw std::runtime_error("cannot write the output: " + Causa(errore));
  return 0;
}

}  // namespace

extern const Comando kComandoJson{"json", "CONNECTION [FILE]", "the JSON text of the tab tree of a price list", Json};

}  // namespace rovan::cli
