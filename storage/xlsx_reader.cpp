/*
 * Reads an .xlsx archive. It opens the zip with consistency checks and loads workbook.xml and its
 * relationships. It locates the shared-text part through the relation whose type ends in
 * "/sharedStrings" and loads its items into the workbook's text table. Then, for each sheet
 * element, it resolves r:id to a Target and reads that worksheet's cells. Elements and attributes
 * are matched by local name, so namespace prefixes never matter.
 */
#include "storage/xlsx_reader.h"

#include <zip.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace rovan {
namespace {

// Format limits applied to cell letters, row numbers and unaddressed cells; the column limit is
// checked while letters are read, so a long run of letters stops early.
constexpr uint32_t kMassimoColonne = 16384;
constexpr uint32_t kMassimaRiga = 1048576;

struct ChiudiZip {
  // The archive is opened read-only, so zip_discard only releases it.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ChiudiFileZip {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archivio = std::unique_ptr<zip_t, ChiudiZip>;

// The name of an element or attribute without its namespace prefix.
std::string_view Locale(const char* nome) {
  // The part after the last colon: "x:sheet" gives "sheet", and a name without a colon is returned
  // whole.
  const char* dueP = std::strrchr(nome, ':');
  return dueP != nullptr ? dueP + 1 : nome;
}

// The first element child with that local name, or a null node. pugixml lets callers read a null
// node's text, which gives "".
pugi::xml_node Figlio(pugi::xml_node padre, std::string_view nome) {
  for (pugi::xml_node n : padre.children())
    if (n.type() == pugi::node_element && Locale(n.name()) == nome) return n;
  return {};
}

template <typename F>
void PerOgniFiglio(pugi::xml_node padre, std::string_view nome, F&& fai) {
  for (pugi::xml_node n : padre.children())
    if (n.type() == pugi::node_element && Locale(n.name()) == nome) fai(n);
}

// The attribute whose name without prefix is nome, with a prefix when prefissato (r:id, not Id).
pugi::xml_attribute Attributo(pugi::xml_node n, std::string_view nome, bool prefissato = false) {
  // The prefix test separates r:id from Id. Attributo(s, "id", true) matches "r:id" but not "id",
  // and Attributo(r, "Id") matches only an unprefixed "Id".
  for (pugi::xml_attribute a : n.attributes()) {
    const bool haPrefisso = std::strchr(a.name(), ':') != nullptr;
    if (haPrefisso == prefissato && Locale(a.name()) == nome) return a;
  }
  return {};
}

// The bytes of a part, read as far as they really go; trovata tells whether the archive has it.
std::string LeggiParte(zip_t* z, const std::string& nome, bool& trovata) {
  // An absent part gives trovata false, while a present part with no bytes gives "" and true.
  trovata = false;
  const zip_int64_t indice = zip_name_locate(z, nome.c_str(), 0);
  if (indice < 0) return {};
  std::unique_ptr<zip_file_t, ChiudiFileZip> f(zip_fopen_index(z, static_cast<zip_uint64_t>(indice), 0));
  if (!f) throw ErroreCartella("cannot read part " + nome + ": " + zip_strerror(z));
  std::string dati;
  char blocco[65536];
  for (;;) {
    const zip_int64_t letti = zip_fread(f.get(), blocco, sizeof blocco);
    if (letti < 0) throw ErroreCartella("damaged part " + nome + ": " + zip_file_strerror(f.get()));
    if (letti == 0) break;
    // The limit is checked against bytes actually decompressed, before they are appended.
    if (dati.size() + static_cast<size_t>(letti) > kMassimoParte) throw ErroreCartella("part " + nome + " too large");
    dati.append(blocco, static_cast<size_t>(letti));
  }
  trovata = true;
  return dati;
}

pugi::xml_document LeggiXml(zip_t* z, const std::string& nome, std::string_view radice) {
  bool trovata = false;
  const std::string dati = LeggiParte(z, nome, trovata);
  if (!trovata) throw ErroreCartella("missing part " + nome);
  pugi::xml_document doc;
  const pugi::xml_parse_result esito = doc.load_buffer(dati.data(), dati.size());
  if (!esito) throw ErroreCartella("part " + nome + " is not XML: " + esito.description());
  // The root element is checked by local name, so "x:worksheet" passes as "worksheet".
  if (Locale(doc.document_element().name()) != radice)
    throw ErroreCartella("part " + nome + " is not a " + std::string(radice));
  return doc;
}

// Concatenates the texts (t) of a string item, rich-text runs included, phonetic readings left out.
void TestoElemento(pugi::xml_node n, std::string& testo) {
  // Only t and r children count, so phonetic runs and run properties are skipped. For example,
  // <r><t>Ab</t></r><r><t>c</t></r> gives "Abc".
  for (pugi::xml_node c : n.children()) {
    if (c.type() != pugi::node_element) continue;
    const std::string_view nome = Locale(c.name());
    if (nome == "t")
      testo += c.text().get();
    else if (nome == "r")
      TestoElemento(c, testo);
  }
}

// "BC12" gives column 54 and row 11 (from 0); false when it is not a cell position within the limits.
bool Posizione(std::string_view rif, uint32_t& colonna, uint32_t& riga) {
  size_t i = 0;
  uint64_t c = 0;
  for (; i < rif.size() && rif[i] >= 'A' && rif[i] <= 'Z'; ++i) {
    // Letters form a bijective base-26 number: in "BC12", B is 2 and C gives 2*26+3 = 55, stored
    // as 54.
    c = c * 26 + static_cast<uint64_t>(rif[i] - 'A' + 1);
    if (c > kMassimoColonne) return false;
  }
  // No leading letter, a lowercase letter or a "$" yields zero letters read or leftover
  // characters, and so false.
  if (c == 0) return false;
  uint64_t r = 0;
  const auto [fine, errore] = std::from_chars(rif.data() + i, rif.data() + rif.size(), r);
  // The digits must run to the end and lie in 1..1048576, so "A0" and "A12x" are refused.
  if (errore != std::errc() || fine != rif.data() + rif.size() || r == 0 || r > kMassimaRiga) return false;
  colonna = static_cast<uint32_t>(c - 1);
  riga = static_cast<uint32_t>(r - 1);
  return true;
}

// The text of cell c of type tipo; a shared text gives its index instead, with condiviso.
std::string TestoCella(pugi::xml_node c, std::string_view tipo, const std::vector<uint32_t>& condivisi,
                       bool& condiviso, uint32_t& indice) {
  condiviso = false;
  const char* valore = Figlio(c, "v").text().get();
  // A shared text yields the text-table index that condivisi maps from its position. A missing,
  // non-numeric or out-of-range value throws.
  if (tipo == "s") {
    uint64_t n = 0;
    const auto [fine, errore] = std::from_chars(valore, valore + std::strlen(valore), n);
    if (errore != std::errc() || *fine != '\0' || n >= condivisi.size())
      throw ErroreCartella(std::string("shared text ") + valore + " does not exist");
    condiviso = true;
    indice = condivisi[n];
    return {};
  }
  if (tipo == "inlineStr") {
    std::string testo;
    TestoElemento(Figlio(c, "is"), testo);
    return testo;
  }
  // Only "0" is False; any other value, an empty one included, is True.
  if (tipo == "b") return std::strcmp(valore, "0") == 0 ? "False" : "True";
  if (tipo == "str" || tipo == "e" || tipo == "d") return valore;
  // A number (type n, or none).
  if (*valore == '\0') return {};
  double numero = 0;
  const auto [fine, errore] = std::from_chars(valore, valore + std::strlen(valore), numero);
  // A value that does not parse whole as a double is kept as it stands.
  if (errore != std::errc() || *fine != '\0') return valore;
  return TestoNumero(numero);
}

void LeggiFoglio(zip_t* z, const std::string& parte, const std::string& nome, const std::vector<uint32_t>& condivisi,
                 CartellaLavoro& cartella) {
  const pugi::xml_document doc = LeggiXml(z, parte, "worksheet");
  std::vector<RigaFoglio> righe;
  // A row without r follows the previous one, so after r="5" (stored as 4) an unnumbered row gets
  // 5.
  uint32_t prossimaRiga = 0;
  PerOgniFiglio(Figlio(doc.document_element(), "sheetData"), "row", [&](pugi::xml_node row) {
    RigaFoglio riga;
    riga.numero = prossimaRiga;
    if (pugi::xml_attribute r = Attributo(row, "r")) {
      const unsigned long long n = r.as_ullong();
      if (n == 0 || n > kMassimaRiga) throw ErroreCartella("row " + std::string(r.value()) + " in " + parte);
      riga.numero = static_cast<uint32_t>(n - 1);
    }
    prossimaRiga = riga.numero + 1;
    uint32_t prossimaColonna = 0;
    PerOgniFiglio(row, "c", [&](pugi::xml_node c) {
      // A cell without r takes the column after the previous cell; one with r must be a valid
      // position on its own row.
      uint32_t colonna = prossimaColonna, rigaCella = riga.numero;
      if (pugi::xml_attribute r = Attributo(c, "r")) {
        if (!Posizione(r.value(), colonna, rigaCella) || rigaCella != riga.numero)
          throw ErroreCartella("cell " + std::string(r.value()) + " in " + parte);
      } else if (colonna >= kMassimoColonne) {
        throw ErroreCartella("too many cells in a row of " + parte);
      }
      prossimaColonna = colonna + 1;
      bool condiviso = false;
      uint32_t indice = 0;
      std::string testo = TestoCella(c, Attributo(c, "t").value(), condivisi, condiviso, indice);
      if (!condiviso) {
        // Empty non-shared texts make no cell, while a shared text is kept even when empty.
        if (testo.empty()) return;
        indice = cartella.AggiungiTesto(std::move(testo));
      }
      riga.celle.push_back({colonna, indice});
    });
    if (!riga.celle.empty()) righe.push_back(std::move(riga));
  });
  cartella.AggiungiFoglio(nome, std::move(righe));
}

// "worksheets/sheet1.xml" beside the workbook part is "xl/worksheets/sheet1.xml"; "/xl/..." is absolute.
std::string PercorsoParte(const std::string& destinazione) {
  // A leading "/" is stripped; any other target is taken relative to "xl/".
  if (destinazione.starts_with('/')) return destinazione.substr(1);
  return "xl/" + destinazione;
}

}  // namespace

CartellaLavoro LeggiXlsx(const std::string& nome) {
  int codice = 0;
  // ZIP_CHECKCONS has libzip check the archive's consistency when it opens it, so a damaged
  // archive fails here.
  Archivio z(zip_open(nome.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice));
  if (!z) {
    zip_error_t errore;
    zip_error_init_with_code(&errore, codice);
    const std::string testo = zip_error_strerror(&errore);
    zip_error_fini(&errore);
    throw ErroreCartella("not a readable zip archive: " + testo);
  }
  const pugi::xml_document libro = LeggiXml(z.get(), "xl/workbook.xml", "workbook");
  const pugi::xml_document relazioni = LeggiXml(z.get(), "xl/_rels/workbook.xml.rels", "Relationships");

  CartellaLavoro cartella;
  std::vector<uint32_t> condivisi;
  std::string parteTesti = "xl/sharedStrings.xml";
  // Falls back to "xl/sharedStrings.xml"; when several relations match, the last one wins.
  PerOgniFiglio(relazioni.document_element(), "Relationship", [&](pugi::xml_node r) {
    if (std::string_view(Attributo(r, "Type").value()).ends_with("/sharedStrings"))
      parteTesti = PercorsoParte(Attributo(r, "Target").value());
  });
  bool trovata = false;
  // Without the part there are no shared texts, and any cell of type "s" then throws.
  if (const std::string dati = LeggiParte(z.get(), parteTesti, trovata); trovata) {
    pugi::xml_document doc;
    if (!doc.load_buffer(dati.data(), dati.size()) || Locale(doc.document_element().name()) != "sst")
      throw ErroreCartella("part " + parteTesti + " is not a table of texts");
    // Each si's position is the shared index that cells use, which is why the mapping vector is
    // filled in order.
    PerOgniFiglio(doc.document_element(), "si", [&](pugi::xml_node si) {
      std::string testo;
      TestoElemento(si, testo);
      condivisi.push_back(cartella.AggiungiTesto(std::move(testo)));
    });
  }

  // Sheets are read in the workbook's order; the relation whose Id equals r:id supplies the target
  // and type, and the last match wins.
  PerOgniFiglio(Figlio(libro.document_element(), "sheets"), "sheet", [&](pugi::xml_node s) {
    const std::string id = Attributo(s, "id", true).value();
    std::string destinazione, tipo;
    PerOgniFiglio(relazioni.document_element(), "Relationship", [&](pugi::xml_node r) {
      if (id != Attributo(r, "Id").value()) return;
      destinazione = Attributo(r, "Target").value();
      tipo = Attributo(r, "Type").value();
    });
    if (destinazione.empty()) throw ErroreCartella("sheet " + std::string(Attributo(s, "name").value()) + " has no part");
    if (!tipo.ends_with("/worksheet")) return;  // a chart sheet has no cells
    LeggiFoglio(z.get(), PercorsoParte(destinazione), Attributo(s, "name").value(), condivisi, cartella);
  });
  return cartella;
}

}  // namespace rovan
