// copy_bench [--items N]... [--runs R] [--dir D]
//
// For sample price lists of each size (default 100000 and 1000000 items, written once into D, default
// /tmp/rovan-bench): the median time of the copy into a new SQLite file (EsportaSQLite) against its bare
// limit measured in the same process, the same rows copied by "INSERT INTO ... SELECT" over the source
// attached to a target made the same way (the structure alone, no journal, no flushes until one at the
// end, a page cache of 64 MB), their ratio, and the peak of anonymous memory during a copy (which must not
// grow with the size). The runs of both sides are taken in turns.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "bench/bench_util.h"
#include "storage/crea_listino.h"
#include "storage/esporta_sqlite.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"

using namespace rovan;

namespace {

void Esegui(sqlite3* db, const std::string& sql) {
  char* errore = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore) != SQLITE_OK) {
    const std::string testo = errore ? errore : "?";
    sqlite3_free(errore);
    throw std::runtime_error(sql + ": " + testo);
  }
}

// The bare limit: every table's rows by one INSERT INTO ... SELECT, the version set, the file flushed.
void CopiaNuda(const std::string& sorgente, const std::string& destinazione) {
  if (!CreaListinoSQLite(destinazione, true)) throw std::runtime_error("cannot create " + destinazione);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(destinazione.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  SqliteDb db(raw);
  CheckSqlite(rc, db.get());
  Esegui(db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; ATTACH DATABASE " +
                       QuoteLiteral(sorgente) + " AS src; BEGIN");
  for (const std::string& t : schema::Tabelle()) Esegui(db.get(), "INSERT INTO main." + t + " SELECT * FROM src." + t);
  Esegui(db.get(), "UPDATE opzioni SET PathRec = '20'; COMMIT");
  db.reset();
  const int fd = ::open(destinazione.c_str(), O_RDONLY);
  if (fd < 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot flush " + destinazione);
  ::close(fd);
}

void Rimuovi(const std::string& file) {
  std::error_code ignorato;
  std::filesystem::remove(file, ignorato);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Opzioni opzioni(argc, argv, {100000, 1000000});
  std::printf("%-10s %12s %12s %8s %16s\n", "items", "bare ms", "copy ms", "ratio", "peak anon MB");
  for (long long n : opzioni.articoli) {
    const std::string sorgente = bench::Campione(opzioni.dir, n);
    const std::string nostra = opzioni.dir + "/copy-" + std::to_string(n) + ".sqlite";
    const std::string nuda = opzioni.dir + "/bare-" + std::to_string(n) + ".sqlite";
    Rimuovi(nostra);
    Rimuovi(nuda);
    bench::QueryNuda(sorgente, "select * from composti");  // the source's pages in the system's cache

    long long picco = 0;
    const bench::Mediane m = bench::MedianeAffiancate(
        opzioni.runs,
        [&] {
          bench::PiccoAnonimo campione;
          if (!EsportaSQLite(bench::Connessione(sorgente), nostra)) throw std::runtime_error("copy failed");
          picco = std::max(picco, campione.Ferma());
        },
        [&] { CopiaNuda(sorgente, nuda); },
        [&] {
          Rimuovi(nostra);
          Rimuovi(nuda);
        });
    std::printf("%-10lld %12.1f %12.1f %8.2f %16.1f\n", n, m.nuda, m.nostra, m.nostra / m.nuda, picco / 1048576.0);
    std::fflush(stdout);
    Rimuovi(nostra);
    Rimuovi(nuda);
  }
  return 0;
}
