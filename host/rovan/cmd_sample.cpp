// rovan sample FILE [--items N] [--seed S] [--shape sample|wide] [--index]: writes a sample price list as an
// SQLite file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "storage/listino_campione.h"
#include "platform/progress_window.h"

namespace rovan::cli {
namespace {

// Reads one required FILE, with --items and --seed as numbers from 0 up, --shape as a text and
// --index as a flag. Any other option, or a second positional word, is an ErroreUso and so exit
// status 2.
int Sample(const Argomenti& args) {
  const ArgomentiLetti letti =
      LeggiArgomenti(args, {.posizionali = {"FILE"},
                            .obbligatori = 1,
                            .flag = {"--index"},
                            .numeri = {{"--items"}, {"--seed"}},
                            .testi = {"--shape"}});
  const std::string& file = letti.posizionali[0];
  OpzioniCampione opzioni;
  // An option that is not given keeps the value that OpzioniCampione itself starts with, so an
  // absent --items writes the default count.
  opzioni.articoli = letti.Numero("--items", opzioni.articoli);
  // The reader returns only signed numbers from 0 up, so a seed from the command line survives the
  // cast back to uint64_t unchanged.
  opzioni.seme = static_cast<uint64_t>(letti.Numero("--seed", static_cast<int64_t>(opzioni.seme)));
  const std::string forma = letti.Testo("--shape", "sample");
  if (forma != "sample" && forma != "wide") throw ErroreUso("--shape: '" + forma + "' is neither sample nor wide");
  opzioni.ampia = forma == "wide";
  opzioni.indiceValori = letti.Flag("--index");
  // In thousandths: the bar takes an int, the items need not fit one.
  std::optional<TOpenSplash> avanzamento;
  // The window opens on the first report, so a write that never reports opens none. Example: 3 of
  // 12 items gives position 3*1000/12 = 250; a totale of 0 divides by 1.
  opzioni.avanzamento = [&](int64_t fatti, int64_t totale) {
    if (!avanzamento) avanzamento.emplace(0, 1000, "Writing " + file);
    avanzamento->SetPosition(static_cast<int>(fatti * 1000 / std::max<int64_t>(totale, 1)));
  };
  // The timing covers only the write itself, not the reading of the arguments.
  const auto inizio = std::chrono::steady_clock::now();
  ScriviListinoCampione(file, opzioni);
  const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  // Closes the progress window, if one was opened, before the summary line is printed.
  avanzamento.reset();
  std::printf("%s: %lld items in %.1f s\n", file.c_str(), static_cast<long long>(opzioni.articoli), secondi);
  return 0;
}

}  // namespace

extern const Comando kComandoSample{"sample", "FILE [--items N] [--seed S] [--shape sample|wide] [--index]",
                                    "writes a deterministic sample price list (default 1000 items) as an SQLite file; "
                                    "--shape wide classifies most items in two hundred characteristics, --index "
                                    "adds an index of the links by value",
                                    Sample};

}  // namespace rovan::cli
