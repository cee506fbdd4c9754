// Times the import of a workbook (sheet "Articoli", rows sorted by their levels as catalogue makers write
// them) into an empty price list, against writing the same items through the record operations alone:
// the item, its actions, its script and its three links, in the same batches, with the values made
// beforehand. A third row times reading the workbook alone.
//
//   import_bench [--items N] [--dir DIR]     (default 100000 rows; the workbook is written once into DIR)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "exchange/spreadsheet_import.h"
#include "exchange/spreadsheet_session.h"
#include "platform/ui_services.h"
#include "storage/classification_records.h"
#include "storage/crea_listino.h"
#include "storage/item_records.h"
#include "storage/item_script.h"

namespace rovan::bench {
namespace {

constexpr int kValori = 10;  // texts per level

std::string Livello(const char* nome, long long n) { return std::string(nome) + " " + std::to_string(n % kValori); }

// The levels of row i: rows sorted, so that neighbours share their upper levels.
std::vector<std::string> Livelli(long long i, long long righe) {
  const long long posizione = i * kValori * kValori * kValori / righe;
  return {Livello("Linea", posizione / (kValori * kValori)), Livello("Famiglia", posizione / kValori),
          Livello("Modello", posizione)};
}

std::string Cartella(const std::string& dir, long long righe) {
  const std::string file = dir + "/import_" + std::to_string(righe) + ".xlsx";
  if (std::filesystem::exists(file)) return file;
  std::filesystem::create_directories(dir);
  const std::string spec = file + ".json";
  {
    std::ofstream out(spec);
    out << "{\"sheets\": [[\"Articoli\", [[\"c_articolo\", \"c_archetipo\", \"ds_articolo\", \"primaria\", "
           "\"secondaria\", \"terzo_livello\"]";
    for (long long i = 0; i < righe; ++i) {
      const std::vector<std::string> l = Livelli(i, righe);
      out << ", [\"B" << i << "\", \"EL\", \"Articolo " << i << "\", \"" << l[0] << "\", \"" << l[1] << "\", \""
          << l[2] << "\"]";
    }
    out << "]]]}";
  }
  std::fprintf(stderr, "writing %s...\n", file.c_str());
  const std::string comando = std::string(ROVAN_WORKBOOK_PYTHON) + " " + ROVAN_WRITE_WORKBOOK + " xlsx " + file + " " + spec;
  if (std::system(comando.c_str()) != 0) throw std::runtime_error("cannot write " + file);
  std::filesystem::remove(spec);
  return file;
}

std::unique_ptr<TDMMain> ListinoVuoto(const std::string& file) {
  std::filesystem::remove(file);
  if (!CreaListinoSQLite(file, false)) throw std::runtime_error("cannot create " + file);
  auto dm = std::make_unique<TDMMain>();
  dm->SettaConnessione("provider=sqlite;Database=" + file, 0);
  if (!dm->Connetti()) throw std::runtime_error("cannot open " + file);
  return dm;
}

// The same items through the record operations: values first, then per row what the import writes.
void SoloOperazioni(TDMMain& dm, long long righe) {
  std::map<std::string, std::pair<int, int>> valori;  // level text -> characteristic, value
  dm.Database.BeginTrans();
  int caratt = 100;
  for (long long i = 0; i < righe; ++i)
    for (size_t k = 0; k < 3; ++k) {
      const std::string testo = Livelli(i, righe)[k];
      if (valori.count(testo)) continue;
      const int c = k == 0 ? dm.GetIdxPrimaria() : caratt + static_cast<int>(k);
      const int v = GetNextCodiceValori(dm);
      InserisciValore(dm, v, testo, c, GetNextOrdineValori(dm, c));
      valori[testo] = {c, v};
    }
  for (long long i = 0; i < righe; ++i) {
    const std::string cod = "B" + std::to_string(i);
    std::string errore;
    InsComposto(dm, cod, "_", "", "Articolo " + std::to_string(i), "", "", "", "", errore);
    EditAzione(dm, cod, "", errore);
    SalvaBlobConn(dm, cod, {"//Importato", "PATH 1", "PUSH", "COMPONENDO 1", "ELEMENTO EL", "STRUTTURA", "Set_s \\0",
                            "COMPONENDO 0", "POP"});
    for (const std::string& testo : Livelli(i, righe)) AddLegame(dm, cod, valori[testo].first, valori[testo].second);
    if ((i + 1) % kRigheTransazione == 0) {
      dm.Database.CommitTrans();
      dm.Database.BeginTrans();
    }
  }
  dm.Database.CommitTrans();
}

}  // namespace
}  // namespace rovan::bench

int main(int argc, char** argv) {
  using namespace rovan;
  using namespace rovan::bench;
  const Opzioni opzioni(argc, argv, {100000});
  const long long righe = opzioni.articoli.front();
  const std::string cartella = Cartella(opzioni.dir, righe);
  // The import's boxes (the closing question) answer by default, without a console line each.
  const ScopedRecordingUi ui;

  const double lettura = Ms([&] {
    TQorConnection c;
    c.SetConnectionString("Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + cartella + ";Extended Properties=Excel 8.0");
    c.ConnettiConProvider();
    auto q = c.GetQuery();
    q->SQL().SetText("select * from [Articoli$]");
    q->OpenForwardOnly();
    for (; !q->Eof(); q->Next()) q->Fields(0).AsString();
  });
  auto dmImport = ListinoVuoto(opzioni.dir + "/import.sqlite");
  const double importazione = Ms([&] { ImportaExcel(*dmImport, cartella, "", "", "", false, false, false); });
  auto dmOperazioni = ListinoVuoto(opzioni.dir + "/operations.sqlite");
  const double operazioni = Ms([&] { SoloOperazioni(*dmOperazioni, righe); });

  std::printf("%lld rows, %d items imported\n", righe, dmImport->TotaleImportati);
  std::printf("| what | ms | us per row |\n|---|---:|---:|\n");
  std::printf("| reading the workbook (connect, select *) | %.0f | %.1f |\n", lettura, lettura * 1000 / righe);
  std::printf("| ImportaExcel | %.0f | %.1f |\n", importazione, importazione * 1000 / righe);
  std::printf("| the record operations alone | %.0f | %.1f |\n", operazioni, operazioni * 1000 / righe);
  return 0;
}
