// rovan export CONNECTION DIR [--codes C1,C2,...] [--descriptive] [--no-pictures] [--names-from-codes]:
// writes a price list, or the items named, to the bulk text file and its folders.
#include <cstdio>
#include <string>
#include <vector>

#include "exchange/bulk_export.h"
#include "exchange/bulk_text_format.h"
#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/open_price_list.h"

namespace rovan::cli {
namespace {

int Export(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION", "DIR"},
                                                     .obbligatori = 2,
                                                     .flag = {"--descriptive", "--no-pictures", "--names-from-codes"},
                                                     .testi = {"--codes"}});
  std::vector<std::string> codici;
  // --codes is split at commas and empty pieces are dropped, so "A,,B," gives A and B. A value of
  // only commas, such as ",,", gives no code and is a usage error.
  if (const auto c = letti.testi.find("--codes"); c != letti.testi.end()) {
    for (std::string_view codice : bulk::Dividi(c->second, ','))
      if (!codice.empty()) codici.emplace_back(codice);
    if (codici.empty()) throw ErroreUso("--codes: no code given");
  }
  // Opened only after the options are checked, so a usage error never touches the price list.
  const std::unique_ptr<TDMMain> listino = ApriListino(letti.posizionali[0]);
  const std::string& dir = letti.posizionali[1];
  // When --codes is absent, codici is passed empty. The three flags are read by name, and an
  // absent flag reads as false.
  const int scritti = EsportaTuttoUTF8(*listino, dir, tsNESSUNA, letti.Flag("--no-pictures"),
                                       letti.Flag("--descriptive"), letti.Flag("--names-from-codes"), &codici);
  // The printed file name is chosen by --descriptive alone, from the two names in
  // bulk_text_format.
  std::printf("exported %d items to %s/%s\n", scritti, dir.c_str(),
              letti.Flag("--descriptive") ? bulk::kFileSoloComp : bulk::kFileTutto);
  return 0;
}

}  // namespace

extern const Comando kComandoExport{
    "export", "CONNECTION DIR [--codes C1,C2,...] [--descriptive] [--no-pictures] [--names-from-codes]",
    "writes a price list (or the items of --codes) to DIR as a text file with folders of pictures and objects; "
    "--descriptive names links and ordering instead of numbering them and leaves out the classification",
    Export};

}  // namespace rovan::cli
