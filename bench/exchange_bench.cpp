// exchange_bench [--items N]... [--runs R] [--dir D]
//
// For sample price lists of each size (default 10000 and 100000 items, written once into D, default
// /tmp/rovan-bench), the median times of:
//   - the export of the whole price list with its pictures (EsportaTuttoUTF8), against a bare limit that
//     reads the same rows with sqlite3 (the statements the export runs, every column stepped) and writes
//     the same bytes (the text file and the files the export wrote, held in memory beforehand);
//   - the import of that export into an empty price list made by the creation script (ImportaTuttoUTF8),
//     against a bare limit that inserts the rows the import wrote (read beforehand) with prepared
//     statements in transactions of 5000 rows;
// their ratios, and the growth of anonymous memory during one export and one import (the peak above what the
// process held before), which should not grow with the number of items. Run one size per process for
// memory figures of that size alone (a sample written by the same process leaves its memory behind).
#include <cstdio>
#include <filesystem>

#include "bench/bench_util.h"
#include "exchange/bulk_export.h"
#include "exchange/bulk_import.h"
#include "storage/crea_listino.h"

using namespace rovan;

namespace {

namespace fs = std::filesystem;

// The files under a folder, with their bytes.
std::vector<std::pair<std::string, std::string>> FileSotto(const std::string& cartella) {
  std::vector<std::pair<std::string, std::string>> file;
  for (const auto& e : fs::recursive_directory_iterator(cartella)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    file.emplace_back(fs::relative(e.path(), cartella).string(),
                      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  return file;
}

// Steps every row and column of sql on db.
void Leggi(sqlite3* db, const std::string& sql) {
  SqliteStmt stmt = PrepareSqlite(db, sql);
  const int colonne = sqlite3_column_count(stmt.get());
  while (sqlite3_step(stmt.get()) == SQLITE_ROW)
    for (int c = 0; c < colonne; ++c)
      if (sqlite3_column_type(stmt.get(), c) == SQLITE_BLOB || sqlite3_column_type(stmt.get(), c) == SQLITE_TEXT)
        sqlite3_column_bytes(stmt.get(), c);
}

// The statements the export runs, in the form it gives them for a whole price list.
const char* kLettureEsportazione[] = {
    "select * from gruppi order by Codice", "select * from ragni2 order by CodCaratt, CodValore",
    "select * from caratt order by Codice", "select * from ragni order by CodValore, CodCaratt",
    "select * from valori order by Caratt, Ordine, Codice", "select * from attributi order by Codice",
    "select composti.*, infcomp.Azioni, infaus.* from (composti left join infaus on infaus.Codice=composti.Codice) "
    "left join infcomp on infcomp.Codice=composti.Codice order by composti.Codice",
    "select Codice, NomeOggetto, TipoOggetto, Oggetto from oggetti order by Codice, Modello, NomeOggetto",
    "select * from OrdineCodici order by Codice, ValPri, ValSec, Val2, Val3, Val4, Val5, Val6, Val7, Val8, Val9",
    "select l.Codice, l.CodCaratt, l.CodValori, c.Descrizione, v.Descrizione from legami l, caratt c, valori v where "
    "l.CodCaratt = c.Codice and l.CodValori = v.Codice order by l.Codice, l.Modello, l.CodCaratt, l.CodValori",
    "select Codice, Versione, Immagine, TipoImmagine from immagini order by Codice, Versione"};

void EsportazioneNuda(const std::string& listino, const std::string& dir,
                      const std::vector<std::pair<std::string, std::string>>& file) {
  SqliteDb db = bench::ApriInLettura(listino);
  for (const char* sql : kLettureEsportazione) Leggi(db.get(), sql);
  for (const auto& [nome, bytes] : file) {
    const fs::path p = fs::path(dir) / nome;
    fs::create_directories(p.parent_path());
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The rows of every table of a price list, as values ready to bind.
struct Tabella {
  std::string insert;
  std::vector<std::vector<FieldValue>> righe;
};
std::vector<Tabella> Righe(const std::string& listino) {
  SqliteDb db = bench::ApriInLettura(listino);
  std::vector<Tabella> tabelle;
  for (const char* nome : {"gruppi", "caratt", "valori", "ragni", "ragni2", "attributi", "composti", "infcomp",
                           "infaus", "legami", "OrdineCodici", "oggetti", "immagini"}) {
    SqliteStmt stmt = PrepareSqlite(db.get(), std::string("select * from ") + nome);
    const int colonne = sqlite3_column_count(stmt.get());
    Tabella t;
    std::string nomi, segni;
    for (int c = 0; c < colonne; ++c) {
      nomi += (c ? "," : "") + std::string(sqlite3_column_name(stmt.get(), c));
      segni += c ? ",?" : "?";
    }
    t.insert = std::string("insert into ") + nome + " (" + nomi + ") values (" + segni + ")";
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      std::vector<FieldValue> riga;
      for (int c = 0; c < colonne; ++c) {
        switch (sqlite3_column_type(stmt.get(), c)) {
          case SQLITE_INTEGER: riga.emplace_back(static_cast<long long>(sqlite3_column_int64(stmt.get(), c))); break;
          case SQLITE_FLOAT: riga.emplace_back(sqlite3_column_double(stmt.get(), c)); break;
          case SQLITE_NULL: riga.emplace_back(); break;
          case SQLITE_BLOB:
            riga.emplace_back(Blob{std::string(static_cast<const char*>(sqlite3_column_blob(stmt.get(), c)),
                                               static_cast<size_t>(sqlite3_column_bytes(stmt.get(), c)))});
            break;
          default:
            riga.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), c)),
                                          static_cast<size_t>(sqlite3_column_bytes(stmt.get(), c))));
        }
      }
      t.righe.push_back(std::move(riga));
    }
    tabelle.push_back(std::move(t));
  }
  return tabelle;
}

void ImportazioneNuda(const std::string& listino, const std::vector<Tabella>& tabelle) {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(listino.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  sqlite3_exec(db.get(), "delete from gruppi; delete from caratt; delete from valori; BEGIN", nullptr, nullptr, nullptr);
  int inTransazione = 0;
  for (const Tabella& t : tabelle) {
    SqliteStmt stmt = PrepareSqlite(db.get(), t.insert);
    for (const std::vector<FieldValue>& riga : t.righe) {
      for (size_t c = 0; c < riga.size(); ++c) {
        const int i = static_cast<int>(c + 1);
        const FieldValue& v = riga[c];
        switch (v.kind()) {
          case FieldValue::Kind::Integer: sqlite3_bind_int64(stmt.get(), i, v.integer()); break;
          case FieldValue::Kind::Float: sqlite3_bind_double(stmt.get(), i, v.real()); break;
          case FieldValue::Kind::Text:
            sqlite3_bind_text(stmt.get(), i, v.text().data(), static_cast<int>(v.text().size()), SQLITE_STATIC);
            break;
          case FieldValue::Kind::Binary:
            sqlite3_bind_blob(stmt.get(), i, v.blob().bytes.data(), static_cast<int>(v.blob().bytes.size()),
                              SQLITE_STATIC);
            break;
          default: sqlite3_bind_null(stmt.get(), i);
        }
      }
      sqlite3_step(stmt.get());
      sqlite3_reset(stmt.get());
      if (++inTransazione == 5000) {
        sqlite3_exec(db.get(), "COMMIT; BEGIN", nullptr, nullptr, nullptr);
        inTransazione = 0;
      }
    }
  }
  sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
}

void NuovoListino(const std::string& file) {
  fs::remove(file);
  if (!CreaListinoSQLite(file, false)) std::fprintf(stderr, "cannot create %s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Opzioni opzioni(argc, argv, {10000, 100000});
  std::printf("%-8s %11s %11s %7s %11s %11s %7s %13s %13s\n", "items", "export ms", "bare ms", "ratio", "import ms",
              "bare ms", "ratio", "export +MB", "import +MB");
  for (long long n : opzioni.articoli) {
    const std::string campione = bench::Campione(opzioni.dir, n);
    const std::string dir = opzioni.dir + "/exchange-" + std::to_string(n);
    const std::string uscita = dir + "/export", nuda = dir + "/bare", listino = dir + "/import.sqlite";
    fs::remove_all(dir);
    auto esporta = [&] {
      TDMMain dm;
      dm.SettaConnessione(bench::Connessione(campione), 0);
      dm.Connetti();
      EsportaTuttoUTF8(dm, uscita, tsNESSUNA, false, false, false, nullptr);
    };
    auto importa = [&] {
      TDMMain dm;
      dm.SettaConnessione(bench::Connessione(listino), 0);
      dm.Connetti();
      ImportaTuttoUTF8(dm, uscita + "/TuttoLis.txt", 0, false, false);
    };
    // One run of each, for the inputs of the bare limits and the memory peaks.
    // Memory the process freed before is handed back first, so that the peak is this operation's own.
    malloc_trim(0);
    long long base = bench::StatoProcessoBytes("RssAnon");
    bench::PiccoAnonimo piccoEsportazione;
    esporta();
    const long long memEsportazione = piccoEsportazione.Ferma() - base;
    const auto file = FileSotto(uscita);
    NuovoListino(listino);
    malloc_trim(0);
    base = bench::StatoProcessoBytes("RssAnon");
    bench::PiccoAnonimo piccoImportazione;
    importa();
    const long long memImportazione = piccoImportazione.Ferma() - base;
    const std::vector<Tabella> righe = Righe(listino);

    const bench::Mediane e = bench::MedianeAffiancate(
        opzioni.runs, esporta, [&] { EsportazioneNuda(campione, nuda, file); },
        [&] { fs::remove_all(uscita); fs::remove_all(nuda); });
    // The bare side needs its own empty price list before each run too: made inside its timing would
    // count the creation, so both sides get theirs from the prepare of ours, one file each.
    const std::string listinoNudo = dir + "/bare.sqlite";
    std::vector<double> nostri, nudi;
    for (int i = 0; i < opzioni.runs; ++i) {
      NuovoListino(listino);
      nostri.push_back(bench::Ms(importa));
      NuovoListino(listinoNudo);
      nudi.push_back(bench::Ms([&] { ImportazioneNuda(listinoNudo, righe); }));
    }
    const double im = bench::Mediana(nostri), imNuda = bench::Mediana(nudi);
    std::printf("%-8lld %11.0f %11.0f %7.2f %11.0f %11.0f %7.2f %13.1f %13.1f\n", n, e.nostra, e.nuda,
                e.nostra / e.nuda, im, imNuda, im / imNuda, memEsportazione / 1048576.0, memImportazione / 1048576.0);
  }
  return 0;
}
