/*
 * Reads a command's arguments against its FormaArgomenti in one pass. Words not starting with "--"
 * fill the positional slots in order and listed flags are recorded. Number and text options take
 * the next argument as their value, with numbers checked by NumeroArgomento through
 * std::from_chars. The accessors return a default for an option that was not given, and any
 * unexpected word throws ErroreUso naming it.
 */
#include "host/rovan/command_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace rovan::cli {
namespace {

bool Elencato(const std::vector<const char*>& nomi, const std::string& nome) {
  return std::any_of(nomi.begin(), nomi.end(), [&](const char* n) { return nome == n; });
}

}  // namespace

int64_t ArgomentiLetti::Numero(const std::string& nome, int64_t predefinito) const {
  const auto trovato = numeri.find(nome);
  return trovato == numeri.end() ? predefinito : trovato->second;
}

std::string ArgomentiLetti::Testo(const std::string& nome, const std::string& predefinito) const {
  const auto trovato = testi.find(nome);
  return trovato == testi.end() ? predefinito : trovato->second;
}

int64_t NumeroArgomento(const std::string& nome, const std::string& testo, int64_t minimo, int64_t massimo) {
  int64_t n = 0;
  const char* fine = testo.data() + testo.size();
  // from_chars takes a leading minus but no plus or spaces, and stops at the first other
  // character. The check dove != fine then refuses "12x".
  const auto [dove, errore] = std::from_chars(testo.data(), fine, n);
  // Checked before the general error, so "99999999999999999999" is reported as too large and not
  // as "not a number".
  if (errore == std::errc::result_out_of_range) throw ErroreUso(nome + ": '" + testo + "' is too large");
  if (testo.empty() || errore != std::errc() || dove != fine)
    throw ErroreUso(nome + ": '" + testo + "' is not a number");
  if (n > massimo) throw ErroreUso(nome + ": '" + testo + "' is too large");
  if (n < minimo) throw ErroreUso(nome + ": '" + testo + "' is less than " + std::to_string(minimo));
  return n;
}

ArgomentiLetti LeggiArgomenti(const std::vector<std::string>& args, const FormaArgomenti& forma) {
  ArgomentiLetti letti;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!a.starts_with("--")) {
      // A word beyond the named positional slots is refused, such as a second FILE.
      if (letti.posizionali.size() == forma.posizionali.size()) throw ErroreUso("unexpected argument '" + a + "'");
      letti.posizionali.push_back(a);
    } else if (Elencato(forma.flag, a)) {
      letti.flag.insert(a);
    } else if (const auto numero = std::find_if(forma.numeri.begin(), forma.numeri.end(),
                                                [&](const OpzioneNumero& o) { return a == o.nome; });
               numero != forma.numeri.end()) {
      if (i + 1 == args.size()) throw ErroreUso(a + ": the value is missing");
      // Values are always checked from 0 up to the option's massimo. "--items -5" takes "-5" as
      // the value and fails as less than 0, and a repeated option keeps its last value.
      letti.numeri[a] = NumeroArgomento(a, args[++i], 0, numero->massimo);
    } else if (Elencato(forma.testi, a)) {
      if (i + 1 == args.size()) throw ErroreUso(a + ": the value is missing");
      letti.testi[a] = args[++i];
    } else {
      throw ErroreUso(a + ": unknown option");
    }
  }
  // Only the first missing name is reported: with obbligatori 1 and no words, the message is "FILE
  // is missing".
  if (letti.posizionali.size() < forma.obbligatori)
    throw ErroreUso(std::string(forma.posizionali[letti.posizionali.size()]) + " is missing");
  return letti;
}

}  // namespace rovan::cli
