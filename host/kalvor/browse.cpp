#include "host/kalvor/browse.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "host/motore/motore_host.h"
#include "host/rovan/command_options.h"
#include "pictures/file_bytes.h"
#include "platform/code_page.h"
#include "platform/text_utils.h"
#include "plugin/interface_ref.h"

namespace kalvor {
namespace {

using rovan::IBlob;
using rovan::IRovanCodici;
using rovan::IRovanContainer;
using rovan::IRovanTree;

using Codici = rovan::Rif<IRovanCodici>;
using Blob = rovan::Rif<IBlob>;

// The id or size argument nome, a whole number of at least minimo.
int Numero(const char* nome, const std::string& testo, int minimo) {
  return static_cast<int>(rovan::cli::NumeroArgomento(nome, testo, minimo, std::numeric_limits<int>::max()));
}

void StampaNodo(IRovanTree* n, int livello) {
  int32_t tot = 0, filtrati = 0;
  const int32_t conta = n->ContaCodiciNodo(&tot, &filtrati);
  const std::string descrizione = n->GetDescrNodo();
  std::printf("%*s%d\t%s\t%s\t", livello * 2, "", n->GetIdNodo(), descrizione.c_str(), n->GetTipoNodo());
  if (conta < 0) std::printf("%d tabs\n", n->GetNumFigli());
  else std::printf("%d codes (%d after filters)\n", tot, filtrati);
  for (IRovanTree* f = n->PrimoFiglio(); f != nullptr; f = n->ProssimoFiglio()) StampaNodo(f, livello + 1);
}

void StampaCodici(IRovanCodici& l) {
  for (int32_t i = 0; i < l.Count(); ++i) {
    std::string flag;
    if (l.HaScheda(i)) flag += "S";
    if (l.HaFoto(i)) flag += "F";
    if (l.IsGenerico(i)) flag += "G";
    if (!l.IsAttivoInModello(i)) flag += "-";
    // A text handed out stays valid only until the next call on the list: each is copied at once.
    const std::string codice = rovan::AnsiToUtf8(l.Codice(i));
    const std::string vista = rovan::AnsiToUtf8(l.CodiceView(i));
    const std::string descrizione = l.Desc(i);
    std::printf("%s\t%s\t%s\t%d\t%s\n", codice.c_str(), vista.c_str(), descrizione.c_str(), l.IdLinguetta(i), flag.c_str());
  }
}

// Whether a tab below n (n included) has that id.
bool HaTab(IRovanTree* n, int id) {
  if (n->GetIdNodo() == id) return true;
  for (IRovanTree* f = n->PrimoFiglio(); f != nullptr; f = n->ProssimoFiglio())
    if (HaTab(f, id)) return true;
  return false;
}

IRovanTree& Radice(IRovanTree* radice) {
  if (radice == nullptr) throw std::runtime_error("the plug-in gives no tab tree");
  return *radice;
}

// The codes of a tab (idSec negative: idPri names any tab), printed. A tab the tree does not have is an
// error, not an empty list.
void ElencaCodici(IRovanContainer& c, IRovanTree& radice, int idPri, int idSec) {
  for (const int id : {idPri, idSec}) {
    // The root's own id is no tab's.
    bool trovato = false;
    for (IRovanTree* f = radice.PrimoFiglio(); f != nullptr && !trovato; f = radice.ProssimoFiglio()) trovato = HaTab(f, id);
    if (id >= 0 && !trovato) throw std::runtime_error("no tab has the id " + std::to_string(id));
  }
  Codici l(static_cast<IRovanCodici*>(c.GetRovanCodici(idPri, idSec)));
  if (!l) throw std::runtime_error("the plug-in gives no code list for the tab " + std::to_string(idPri));
  StampaCodici(*l);
}

// Thrown for arguments a command does not take.
[[noreturn]] void Argomenti(const char* sintassi) { throw rovan::cli::ErroreUso(std::string("expected ") + sintassi); }

// The tab of a path, found as a host finds it: "setta_cartella PATH" answers with event 5 and the tab id
// (-1 when no tab has that path).
std::optional<int> IdPerPath(IRovanContainer& c, EventSink& eventi, const std::string& path) {
  eventi.Clear();
  c.Command(rovan::Utf8ToAnsi("setta_cartella " + path).c_str());
  const std::optional<std::string> risposta = eventi.Last(5);
  int id = -1;
  if (!risposta || !rovan::TryParseInt(*risposta, id) || id < 0) return std::nullopt;
  return id;
}

// The host variables the container's commands write their answers to.
constexpr const char* kVariabiliRisposta[] = {"CMP_CREA_ERRORE", "CMP_FORCHETTA", "NAV_CRIPTA", "NAV_CODICI_CANCELLETTO",
                                              "ROVAN_WEBSTATUS"};

// "variable NAME: value" for a variable the host has (a number as the host keeps it, as a float).
void StampaVariabile(const Host& host, const char* nome) {
  const rovan::TVarRec* v = host.Find(nome);
  if (v == nullptr) return;
  if (v->tipo == rovan::VAR_TESTO)
    std::printf("variable %s: %s\n", nome, rovan::AnsiToUtf8(v->valore.testo != nullptr ? v->valore.testo : "").c_str());
  else if (v->tipo == rovan::VAR_NUMERO)
    std::printf("variable %s: %g\n", nome, static_cast<double>(v->valore.numero));
}

}  // namespace

int Sfoglia(IRovanContainer& c, EventSink& eventi, const std::string& comando, const std::vector<std::string>& args) {
  // As the design application does, the tree is asked for first: the container then opens its price lists.
  auto* albero = static_cast<IRovanTree*>(c.GetRovanTree());
  if (comando == "tree") {
    if (!args.empty()) Argomenti("no arguments");
    IRovanTree& radice = Radice(albero);
    for (IRovanTree* f = radice.PrimoFiglio(); f != nullptr; f = radice.ProssimoFiglio()) StampaNodo(f, 0);
    return 0;
  }
  if (comando == "codes") {
    if (args.empty() || args.size() > 2) Argomenti("ID [ID2]");
    const int idPri = Numero("ID", args[0], 0);
    ElencaCodici(c, Radice(albero), idPri, args.size() == 2 ? Numero("ID2", args[1], 0) : -1);
    return 0;
  }
  if (comando == "codes-path") {
    if (args.size() != 1) Argomenti("PATH");
    const std::optional<int> id = IdPerPath(c, eventi, args[0]);
    if (!id) throw std::runtime_error("no tab has the path " + args[0]);
    ElencaCodici(c, Radice(albero), *id, -1);
    return 0;
  }
  if (comando == "find") {
    if (args.empty() || args.size() > 2 || (args.size() == 2 && args[1] != "--descrizioni")) Argomenti("PATTERN [--descrizioni]");
    Codici l(static_cast<IRovanCodici*>(c.FindCodici(args[0].c_str(), args.size() == 2 ? 1 : 0)));
    if (!l) throw std::runtime_error("the plug-in gives no code list for '" + args[0] + "'");
    StampaCodici(*l);
    return 0;
  }
  if (comando == "item") {
    if (args.empty() || args.size() > 2) Argomenti("CODE [FILE]");
    const std::string codice = rovan::Utf8ToAnsi(args[0]);
    const std::string nessuna = "no definition of the code '" + args[0] + "'";
    if (args.size() == 2) {
      if (c.getCompostoDB(codice.c_str(), rovan::Utf8ToAnsi(args[1]).c_str()) != 1)
        throw std::runtime_error(nessuna + " written to " + args[1]);
      return 0;
    }
    Blob b(static_cast<IBlob*>(c.getCompostoDBBlob(codice.c_str())));
    if (!b) throw std::runtime_error(nessuna);
    const std::string testo = rovan::TestoBlob(*b);
    std::fwrite(testo.data(), 1, testo.size(), stdout);
    return 0;
  }
  if (comando == "image") {
    if (args.size() != 2 && args.size() != 4) Argomenti("CODE FILE [W H]");
    const int w = args.size() == 4 ? Numero("W", args[2], 1) : 128, h = args.size() == 4 ? Numero("H", args[3], 1) : 96;
    Blob b(static_cast<IBlob*>(c.getImmagineDBBlobTipo(2, h, w, rovan::Utf8ToAnsi(args[0]).c_str())));
    if (!b) throw std::runtime_error("no picture of the code '" + args[0] + "'");
    if (!rovan::WriteFileBytes(args[1], std::string_view(static_cast<const char*>(b->Data()), b->Size())))
      throw std::runtime_error(args[1] + ": cannot be written");
    std::printf("%s: %u bytes of PNG, %dx%d\n", args[1].c_str(), b->Size(), w, h);
    return 0;
  }
  if (comando == "json") {
    if (!args.empty()) Argomenti("no arguments");
    Blob b(static_cast<IBlob*>(c.GetRovanTreeJson()));
    if (!b) throw std::runtime_error("the plug-in gives no JSON text");
    const std::string testo = rovan::TestoBlob(*b);
    std::fwrite(testo.data(), 1, testo.size(), stdout);
    return 0;
  }
  if (comando == "command") {
    if (args.size() != 1) Argomenti("\"LINE\"");
    eventi.Clear();
    // The variables through which commands answer, forgotten first so that those the line wrote show.
    Host& host = Host::Instance();
    for (const char* nome : kVariabiliRisposta) host.Remove(nome);
    const int32_t esito = c.Command(rovan::Utf8ToAnsi(args[0]).c_str());
    for (const EventSink::Event& e : eventi.events()) std::printf("event %d: %s\n", e.type, e.text.c_str());
    for (const char* nome : kVariabiliRisposta) StampaVariabile(host, nome);
    std::printf("%d\n", esito);
    // The container's answer for a line it did not recognise or could not carry out.
    if (esito == -1) throw std::runtime_error("'" + args[0] + "' was not recognised or not done (-1)");
    return 0;
  }
  throw rovan::cli::ErroreUso("not a command (kalvor --help lists them)");
}

}  // namespace kalvor
