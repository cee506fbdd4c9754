/*
 * Edits composite definitions held as one script line per entry. ImpostaNomeComposto either
 * rewrites an existing SET_NAME line or inserts the naming lines before the end of the composite
 * block. ScriptCompostoVuoto appends a placeholder block whose SET_NAME line a later
 * ImpostaNomeComposto call rewrites.
 */
#include "plugin/host_script.h"

#include <algorithm>

#include "hostlink/process_state.h"
#include "platform/text_utils.h"
#include "plugin/host_commands.h"

namespace rovan {
namespace {

std::string SetName(const std::string& codice) { return "SET_NAME " + comandi::TraVirgolette(codice); }

}  // namespace

void ImpostaNomeComposto(std::vector<std::string>& lista, const std::string& codice, bool isGenerico,
                         const std::string& desListino) {
  // While the switch is on, the list stays as it is whatever it holds.
  if (Processo().switches.escludiSist) return;
  const std::string generico = "SET_STATO Generico";

  // Only the first SET_NAME line is rewritten; any later ones stay as they were.
  auto nome = std::find_if(lista.begin(), lista.end(), [](const std::string& riga) {
    return StartsWithNoCase(TrimView(riga), "SET_NAME");
  });
  if (nome != lista.end()) {
    *nome = SetName(codice);
    // Inserting before nome puts the Generico line just above the renamed line; nome is not used
    // afterwards, since the insert can invalidate it.
    if (isGenerico) lista.insert(nome, generico);
    return;
  }

  // Unlike the SET_NAME search, this one does not trim the line and matches the text anywhere in
  // it.
  auto fine = std::find_if(lista.begin(), lista.end(), [](const std::string& riga) {
    return ContainsNoCase(riga, "COMPONENDO 0");
  });
  if (fine == lista.end()) return;
  std::vector<std::string> righe;
  if (isGenerico) righe.push_back(generico);
  righe.push_back("VAR_SET cmp_listino=" + comandi::TraVirgolette(desListino));
  righe.push_back(SetName(codice));
  // The new lines go before the first match, in order: for {PUSH, COMPONENDO 0} with isGenerico
  // false, the result is {PUSH, VAR_SET cmp_listino="...", SET_NAME "...", COMPONENDO 0}.
  lista.insert(fine, righe.begin(), righe.end());
}

void ScriptCompostoVuoto(std::vector<std::string>& lista) {
  const std::string righe[] = {"// creazione da Listino",
                               "PATH 1",
                               "PUSH",
                               "COMPONENDO 1",
                               "ELEMENTO " + Processo().switches.nonGraficato,
                               "STRUTTURA",
                               "Set_s \\0",
                               "SET_NAME 'TTT' ",
                               "COMPONENDO 0",
                               "POP"};
  lista.insert(lista.end(), std::begin(righe), std::end(righe));
}

}  // namespace rovan
