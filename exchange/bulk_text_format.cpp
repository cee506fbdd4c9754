/*
 * Helpers for reading and writing the bulk text file: file paths inside the side folders, the ten
 * translations joined with "{V}" standing for commas, dd/mm/yyyy dates with an optional time,
 * whole-text numbers and splitting at a separator.
 */
#include "exchange/bulk_text_format.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/system_paths.h"
#include "platform/text_utils.h"

namespace rovan::bulk {
namespace {

// Stands for a comma inside one translation, so that "," can separate the ten.
constexpr std::string_view kVirgolaScritta = "{V}";

// The unsigned decimal number at the start of s, at most maxCifre digits; advances s past it.
std::optional<int> Cifre(std::string_view& s, size_t maxCifre) {
  size_t n = 0;
  int valore = 0;
  while (n < s.size() && n < maxCifre && s[n] >= '0' && s[n] <= '9') valore = valore * 10 + (s[n++] - '0');
  if (n == 0) return std::nullopt;
  s.remove_prefix(n);
  return valore;
}

bool Salta(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

}  // namespace

std::string FileInCartella(const std::string& cartella, const std::string& nome) {
  return cartella + "/" + SafeFileName(nome);
}

// "a,b" and "c" give "a{V}b,c".
std::string UnisciTraduzioni(const std::vector<std::string>& traduzioni) {
  std::string testo;
  for (size_t i = 0; i < traduzioni.size(); ++i) {
    if (i > 0) testo += ',';
    for (char c : traduzioni[i]) {
      if (c == ',')
        testo += kVirgolaScritta;
      else
        testo += c;
    }
  }
  return testo;
}

std::vector<std::string> DividiTraduzioni(std::string_view testo) {
  std::vector<std::string> traduzioni;
  for (std::string_view parte : Dividi(testo, ',')) {
    std::string t(parte);
    // Searching again from p + 1 after each replacement reads every "{V}" of the part back as a
    // comma.
    for (size_t p = t.find(kVirgolaScritta); p != std::string::npos; p = t.find(kVirgolaScritta, p + 1))
      t.replace(p, kVirgolaScritta.size(), ",");
    traduzioni.push_back(std::move(t));
  }
  // Parts beyond the tenth are dropped and missing ones added empty.
  traduzioni.resize(10);
  return traduzioni;
}

std::string DataItaliana(const DateTime& d) {
  char testo[40];
  if (d.hour == 0 && d.minute == 0 && d.second == 0 && d.millisecond == 0)
    std::snprintf(testo, sizeof testo, "%02d/%02d/%04d", d.day, d.month, d.year);
  else
    std::snprintf(testo, sizeof testo, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute,
                  d.second);
  return testo;
}

// Day and month take one or two digits and the year up to four: "14/3/2024 9:30" is valid, seconds
// 0. Only the ranges 1–31 and 1–12 are checked; text left after the time makes the date invalid.
std::optional<DateTime> LeggiDataItaliana(std::string_view testo) {
  std::string_view s = TrimView(testo);
  DateTime d;
  const std::optional<int> giorno = Cifre(s, 2);
  if (!giorno || !Salta(s, '/')) return std::nullopt;
  const std::optional<int> mese = Cifre(s, 2);
  if (!mese || !Salta(s, '/')) return std::nullopt;
  const std::optional<int> anno = Cifre(s, 4);
  if (!anno || *giorno < 1 || *giorno > 31 || *mese < 1 || *mese > 12) return std::nullopt;
  d.day = static_cast<uint8_t>(*giorno);
  d.month = static_cast<uint8_t>(*mese);
  d.year = static_cast<int16_t>(*anno);
  d.hour = d.minute = d.second = 0;
  s = TrimView(s);
  if (s.empty()) return d;
  const std::optional<int> ora = Cifre(s, 2);
  if (!ora || !Salta(s, ':')) return std::nullopt;
  const std::optional<int> minuti = Cifre(s, 2);
  if (!minuti) return std::nullopt;
  std::optional<int> secondi = 0;
  if (Salta(s, ':')) secondi = Cifre(s, 2);
  if (!secondi || !s.empty() || *ora > 23 || *minuti > 59 || *secondi > 59) return std::nullopt;
  d.hour = static_cast<uint8_t>(*ora);
  d.minute = static_cast<uint8_t>(*minuti);
  d.second = static_cast<uint8_t>(*secondi);
  return d;
}

// The whole trimmed text must be read as a number: "12,5" stops at the comma and gives nothing, as
// does an out-of-range value.
std::optional<double> LeggiNumero(std::string_view testo) {
  const std::string t = Trim(testo);
  if (t.empty()) return std::nullopt;
  char* fine = nullptr;
  errno = 0;
  const double valore = std::strtod(t.c_str(), &fine);
  if (fine != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
  return valore;
}

// "a||b" gives "a", "" and "b"; a trailing separator gives a last empty part.
std::vector<std::string_view> Dividi(std::string_view testo, char sep) {
  std::vector<std::string_view> parti;
  for (size_t inizio = 0;;) {
    const size_t p = testo.find(sep, inizio);
    parti.push_back(testo.substr(inizio, p == std::string_view::npos ? std::string_view::npos : p - inizio));
    if (p == std::string_view::npos) return parti;
    inizio = p + 1;
  }
}

}  // namespace rovan::bulk
