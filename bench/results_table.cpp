/*
 * Builds the benchmark results table from columns of measurements, one column per catalogue size.
 * kRighe sets the order, key, label and target of each row. Costruisci turns the columns into a
 * grid of strings: a header row, then one row per definition. TabellaTesto pads that grid into
 * aligned text and TabellaMarkdown writes it as a Markdown table; both add the notes of every
 * measurement that has one. A missing figure is NaN and shows as "n/a". With two or more columns,
 * extra columns compare the last size's times with the first's, against a limit scaled by the
 * ratio of their sizes.
 */
#include "bench/results_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rovan::bench {
namespace {

struct Definizione {
  Riga riga;
  const char* chiave;
  const char* nome;
  double limite;  // of the ratio ours / bare
  bool stretto;   // the ratio must stay below the limit (else at most the limit)
  bool tempo;     // a time, whose growth across sizes is shown
};

// The table's rows in the order they are printed. For example, the restore passes while ours is at
// most 1.5 times the bare figure. The three memory rows have tempo false, so their growth cells
// stay empty.
constexpr Definizione kRighe[] = {
    {Riga::Ripristino, "restore", "restore + full tree (ms)", 1.5, false, true},
    {Riga::ListaCodici, "codes", "code list of the largest tab (ms)", 3, false, true},
    {Riga::RicercaSelettiva, "find-selective", "search, selective pattern (ms)", 2, false, true},
    {Riga::RicercaAmpia, "find-broad", "search, broad pattern (ms)", 2, false, true},
    {Riga::FamigliaGenerica, "generics", "specific codes of the largest generic family (ms)", 2, false, true},
    {Riga::Json, "json", "tree as JSON (ms)", 1, true, true},
    {Riga::Definizioni, "definitions", "1000 definitions (ms)", 2, false, true},
    {Riga::Miniature, "thumbnails", "100 thumbnails (ms)", 1, true, true},
    {Riga::RipristinoWeb, "web-restore", "web restore + full tree, tree downloaded (ms)", 3, false, true},
    {Riga::RipristinoWebCache, "web-restore-cached", "web restore + full tree, tree cached (ms)", 1.5, false, true},
    {Riga::Memoria, "memory", "peak engine memory of restore (bytes/code)", 2, false, false},
    {Riga::MemoriaResidente, "memory-rss", "peak resident memory of restore (bytes/code)", 2, false, false},
    {Riga::MemoriaTenuta, "memory-kept", "resident memory kept after restore (bytes/code)", 2, false, false},
};

// Growth of our time from one size to another ten times larger: at most 11 (1.1 per unit of size).
constexpr double kCrescitaPerUnita = 1.1;

using Griglia = std::vector<std::vector<std::string>>;

// snprintf cuts any output longer than 63 characters to fit the buffer, and the result is always
// zero-terminated.
std::string Formato(const char* formato, double v) {
  char testo[64];
  std::snprintf(testo, sizeof testo, formato, v);
  return testo;
}

// Three significant figures or more, never a power of ten.
std::string Numero(double v) {
  // NaN means not measured, or a ratio with one side missing. Examples: 1234.5 gives "1235", 12.34
  // gives "12.3", 1.234 gives "1.23", 0.5 gives "0.500".
  if (std::isnan(v)) return "n/a";
  const double a = std::fabs(v);
  return Formato(a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f", v);
}

// "%g" drops trailing zeros, so 1.5 gives "≤1.5" and 1 gives "<1". "≤" takes three UTF-8 bytes,
// which is why widths are counted with Larghezza.
std::string Limite(double limite, bool stretto) { return (stretto ? "<" : "≤") + Formato("%g", limite); }

bool Entro(double v, double limite, bool stretto) { return stretto ? v < limite : v <= limite; }

// A ratio, marked "!" when it misses its limit.
std::string Rapporto(double v, double limite, bool stretto) {
  // Every comparison with NaN is false, so without this check a missing figure would print as "nan
  // !".
  if (std::isnan(v)) return "n/a";
  return Formato("%.2f", v) + (Entro(v, limite, stretto) ? "" : " !");
}

const Misura* Trova(const Colonna& c, Riga r) {
  auto it = c.misure.find(r);
  return it == c.misure.end() ? nullptr : &it->second;
}

// Ours or the bare limit's figure (campo: &Misura::nostra or &Misura::nuda); NaN when not measured.
double Valore(const Colonna& c, Riga r, double Misura::*campo) {
  const Misura* m = Trova(c, r);
  // The NaN carries through any division, so a row measured at only one of two sizes shows "n/a"
  // for its growth.
  return m != nullptr ? m->*campo : std::nan("");
}

Griglia Costruisci(const std::vector<Colonna>& colonne) {
  const bool crescita = colonne.size() >= 2;
  // For example, 100000 and 1000000 items give a factor of 10 and a growth limit of 11. A single
  // column gives a factor of 1 and adds no growth columns.
  const double fattore = crescita ? static_cast<double>(colonne.back().articoli) / static_cast<double>(colonne.front().articoli) : 1;
  const double limiteCrescita = kCrescitaPerUnita * fattore;

  // Each column adds three header cells, such as "100000 ours", "100000 bare" and "100000 ratio".
  std::vector<std::string> testata = {"measurement", "target"};
  for (const Colonna& c : colonne)
    for (const char* parte : {" ours", " bare", " ratio"}) testata.push_back(std::to_string(c.articoli) + parte);
  if (crescita) {
    testata.push_back("growth " + std::to_string(colonne.back().articoli) + "/" + std::to_string(colonne.front().articoli) +
                      " (" + Limite(limiteCrescita, false) + ")");
    // Beside ours, how the bare limit grew in the same run: what the machine and the data make of the size.
    testata.push_back("bare growth");
  }
  // Each later row gets exactly as many cells as this header. The growth cells are pushed even
  // when empty, and TabellaTesto sizes its widths from the header.
  Griglia g = {testata};

  for (const Definizione& d : kRighe) {
    std::vector<std::string> riga = {d.nome, Limite(d.limite, d.stretto)};
    for (const Colonna& c : colonne) {
      // The ratio ours / bare is NaN whenever either side is missing.
      const double nostra = Valore(c, d.riga, &Misura::nostra), nuda = Valore(c, d.riga, &Misura::nuda);
      riga.push_back(Numero(nostra));
      riga.push_back(Numero(nuda));
      riga.push_back(Rapporto(nostra / nuda, d.limite, d.stretto));
    }
    if (crescita) {
      // Growth is judged against the scaled limit, with at most the limit allowed. Rows that are
      // not times get an empty cell so the cell count stays the same.
      riga.push_back(d.tempo ? Rapporto(Valore(colonne.back(), d.riga, &Misura::nostra) / Valore(colonne.front(), d.riga, &Misura::nostra), limiteCrescita, false)
                             : "");
      const double nudaCrescita = Valore(colonne.back(), d.riga, &Misura::nuda) / Valore(colonne.front(), d.riga, &Misura::nuda);
      // The bare growth is only shown, never judged; its cell is empty when either bare figure is
      // missing.
      riga.push_back(d.tempo && !std::isnan(nudaCrescita) ? Formato("%.2f", nudaCrescita) : "");
    }
    g.push_back(std::move(riga));
  }
  return g;
}

std::string Intestazione(int runs) {
  return "Medians of " + std::to_string(runs) + " runs; ratio = ours / bare; \"!\" marks a figure over its target.";
}

// "- <size> items, <row>: <note>" for every note.
std::vector<std::string> Note(const std::vector<Colonna>& colonne) {
  // Notes are listed column by column, then in kRighe order within each column.
  std::vector<std::string> note;
  for (const Colonna& c : colonne)
    for (const Definizione& d : kRighe)
      if (const Misura* m = Trova(c, d.riga); m != nullptr && !m->nota.empty())
        note.push_back("- " + std::to_string(c.articoli) + " items, " + d.chiave + ": " + m->nota);
  return note;
}

// Characters on screen: UTF-8 continuation bytes take no column.
size_t Larghezza(const std::string& s) {
  size_t n = 0;
  // Counts every byte that is not of the form 10xxxxxx. For example, "≤" (three bytes) counts as
  // 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// Gives an empty key for a row that kRighe does not list.
const char* Chiave(Riga riga) {
  for (const Definizione& d : kRighe)
    if (d.riga == riga) return d.chiave;
  return "";
}

// The match is exact and case-sensitive, against each key in turn.
std::optional<Riga> RigaDaChiave(std::string_view chiave) {
  for (const Definizione& d : kRighe)
    if (chiave == d.chiave) return d.riga;
  return std::nullopt;
}

std::string TabellaTesto(const std::vector<Colonna>& colonne, int runs) {
  const Griglia g = Costruisci(colonne);
  std::vector<size_t> larghezze(g.front().size(), 0);
  for (const auto& riga : g)
    for (size_t i = 0; i < riga.size(); ++i) larghezze[i] = std::max(larghezze[i], Larghezza(riga[i]));
  std::string testo = Intestazione(runs) + "\n";
  for (const auto& riga : g) {
    for (size_t i = 0; i < riga.size(); ++i) {
      // Each width is the maximum over its column, so this never goes negative. The first column
      // is padded on the right, and the others are right-aligned after two spaces.
      const std::string spazi(larghezze[i] - Larghezza(riga[i]), ' ');
      testo += i == 0 ? riga[i] + spazi : "  " + spazi + riga[i];
    }
    testo += "\n";
  }
  for (const std::string& n : Note(colonne)) testo += n + "\n";
  return testo;
}

std::string TabellaMarkdown(const std::vector<Colonna>& colonne, int runs) {
  const Griglia g = Costruisci(colonne);
  std::string testo = Intestazione(runs) + "\n\n";
  for (size_t r = 0; r < g.size(); ++r) {
    testo += "|";
    for (const std::string& cella : g[r]) testo += " " + cella + " |";
    testo += "\n";
    // After the header comes the separator row: the first two columns keep default alignment and
    // the figure columns are right-aligned ("---:").
    if (r == 0) {
      testo += "|---|---|";
      for (size_t i = 2; i < g[r].size(); ++i) testo += "---:|";
      testo += "\n";
    }
  }
  const std::vector<std::string> note = Note(colonne);
  // The blank line before the notes is written only when there are notes.
  if (!note.empty()) testo += "\n";
  for (const std::string& n : note) testo += n + "\n";
  return testo;
}

}  // namespace rovan::bench
