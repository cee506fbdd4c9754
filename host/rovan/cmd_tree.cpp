// rovan tree CONNECTION: the tab tree, one tab a line, indented by level:
// id, path, base description and number of codes, separated by tabs.
#include <cstdio>

#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "host/rovan/engine_argument.h"
#include "platform/progress_window.h"

namespace rovan::cli {
namespace {

void Stampa(const TVista& v, const std::string& path, int livello) {
  std::printf("%*s%d\t%s\t%s\t%d\n", livello * 2, "", v.id(), path.c_str(), v.getDesOri().c_str(), v.codici().Count());
  for (const auto& s : v.figli()) Stampa(*s, path + "\\" + std::to_string(s->val()), livello + 1);
}

int Tree(const Argomenti& args) {
  const ArgomentiLetti letti = LeggiArgomenti(args, {.posizionali = {"CONNECTION"}, .obbligatori = 1});
  std::unique_ptr<TGestore> g = RipristinaMotore(letti.posizionali[0]);
  TOpenSplash avanzamento(0, static_cast<int>(g->primarie().size()), "Writing the tabs");
  for (const auto& p : g->primarie()) {
    Stampa(*p, std::to_string(p->val()), 0);
    avanzamento.Step(1);
  }
  return 0;
}

}  // namespace

extern const Comando kComandoTree{"tree", "CONNECTION",
                                  "the tab tree of a price list: id, path, description and number of codes", Tree};

}  // namespace rovan::cli
