/*
 * Builds command lines for the host. SuUnaRiga blanks control bytes, TraVirgolette also swaps
 * double quotes for single ones and wraps the value in quotes, and the builders join keywords with
 * these values.
 */
#include "plugin/host_commands.h"

namespace rovan::comandi {

std::string SuUnaRiga(std::string_view testo) {
  std::string risultato(testo);
  for (char& c : risultato) {
    const auto byte = static_cast<unsigned char>(c);
    // Only bytes below 0x20 and DEL change; bytes of 0x80 and above are kept, so UTF-8 sequences
    // stay whole.
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return risultato;
}

std::string TraVirgolette(std::string_view testo) {
  std::string risultato = SuUnaRiga(testo);
  for (char& c : risultato) {
    if (c == '"') c = '\'';
  }
  return '"' + risultato + '"';
}

std::string RecCmp(const std::string& file, const std::string& codice) {
  return "rec_cmp " + TraVirgolette(file) + " " + TraVirgolette(codice);
}

// The file goes unquoted, so only control bytes are blanked and any double quote in it stays.
std::string RecIt(const std::string& file) { return "rec_it " + SuUnaRiga(file); }

std::string TPrint(const std::string& file, const std::string& preset) {
  return "TPRINT CMD GO ORVEL BATCH RND_OUTFILE " + TraVirgolette(file) + " RND_PRESET " + TraVirgolette(preset);
}

}  // namespace rovan::comandi
