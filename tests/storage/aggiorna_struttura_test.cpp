// The structure upgrade. The steps, their texts and their conditions on a scripted database; the runner, the
// report, the pre-script and the trial for real, on SQLite files reached through ODBC under an Access and
// an SQL Server provider name (SQLite runs some steps and refuses those only the other engines accept).
#include "storage/aggiorna_struttura.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "storage/passi_aggiornamento.h"
#include "storage/sqlite_handles.h"
#include "tests/storage/listino_fixture.h"

namespace rovan::test {
namespace {

// A database whose steps succeed unless their text begins with one of rifiutati, and whose queries answer
// from risposte (a query not listed returns no row). It keeps every text it was given.
class DatabaseScritto : public DatabaseDaAggiornare {
 public:
  bool Esegui(const std::string& sql) override {
    eseguiti.push_back(sql);
    for (const std::string& r : rifiutati)
      if (sql.starts_with(r)) return false;
    return true;
  }
  std::optional<FieldValue> PrimoValore(const std::string& query) override {
    domande.push_back(query);
    const auto trovata = risposte.find(query);
    if (trovata == risposte.end()) return std::nullopt;
    return trovata->second;
  }

  std::vector<std::string> rifiutati;
  std::map<std::string, FieldValue> risposte;
  std::vector<std::string> eseguiti, domande;
};

// The labels of a report, each followed by " SI" or " NO".
std::vector<std::string> Esiti(const std::string& msg) {
  std::vector<std::string> righe;
  for (size_t inizio = 0; inizio < msg.size();) {
    const size_t fine = msg.find("\r\n", inizio);
    EXPECT_NE(fine, std::string::npos) << "a line without CR LF at the end";
    std::string riga = msg.substr(inizio, fine - inizio);
    EXPECT_TRUE(riga.starts_with("Query ")) << riga;
    EXPECT_EQ(riga.back(), ' ') << riga;
    righe.push_back(riga.substr(6, riga.size() - 7));
    inizio = fine + 2;
  }
  return righe;
}

// label + " SI" for each label.
std::vector<std::string> Tutti(const std::vector<std::string>& label, const char* esito = " SI") {
  std::vector<std::string> righe;
  for (const std::string& l : label) righe.push_back(l + esito);
  return righe;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> DaA(int primo, int ultimo, const char* esito = " SI") {
  std::vector<std::string> righe;
  for (int n = primo; n <= ultimo; ++n) righe.push_back(std::to_string(n) + esito);
  return righe;
}

const char* const kQueryGenericoNullo = "select Codice from composti where Generico is null";
const char* const kQueryVal10 = "select top 1 Val10 from OrdineCodici ";

// Every step of an Access price list that needs all of them, in order, with the texts the engine keeps; the
// pre-script holds each of them between its marker and "GO".
TEST(PassiAggiornamento, AccessRunsEveryStepOfAnOldPriceList) {
  DatabaseScritto db;
  db.risposte[kQueryGenericoNullo] = FieldValue("X");
  std::string msg;
  std::vector<std::string> prescript;
  RegistroAggiornamento registro(db, msg, prescript);
  PassiAccess(registro);
  EXPECT_EQ(Esiti(msg),
            Tutti({"1", "2", "3", "4", "5", "1", "7", "8", "9", "12", "13", "14", "15", "16", "22", "17", "18", "19"}) +
                DaA(20, 46) + Tutti({"100"}));
  ASSERT_EQ(prescript.size(), 3 * db.eseguiti.size());
  for (size_t i = 0; i < db.eseguiti.size(); ++i) {
    EXPECT_EQ(prescript[3 * i], "\r\n/*NO ERROR*/");
    EXPECT_EQ(prescript[3 * i + 1], db.eseguiti[i]);
    EXPECT_EQ(prescript[3 * i + 2], "GO");
  }
  const std::vector<std::string>& s = db.eseguiti;
  ASSERT_EQ(s.size(), 46u);
  const std::vector<std::pair<size_t, std::string>> testi = {
      {1, "alter table composti add Attributo char(255) NULL  "},
      {3, " alter table composti add Azioni varchar(15) NULL "},
      {5, " alter table composti add DataCreazione DateTime NULL "},
      {6, "   drop table gestore  "},
      {7, "        alter table composti add TipoBitMap varchar(5) NULL   "},
      {8, "alter table composti alter column Codice varchar(30) NOT NULL     "},
      {9, "alter table infaus alter column Codice varchar(30) NOT NULL    "},
      {12, "alter table OrdineCodici alter column Codice varchar(30) NOT NULL    "},
      {13, "alter table composti alter column FiltroK4 varchar(255) NULL      "},
      {14,
       "alter table OrdineCodici add Val2 int NULL, Val3 int NULL, Val4 int NULL, Val5 int NULL, Val6 int NULL, "
       "Val7 int NULL, Val8 int NULL, Val9 int NULL"},
      {15, "alter table composti add column Generico integer default 0 NULL  "},
      {16, "update composti set Generico=0 where Generico is null "},
      {18, "update OrdineCodici set Val2 = 0 where Val2 is null"},
      {25, "update OrdineCodici set Val9 = 0 where Val9 is null"},
      {26, "drop index PK_OrdineCodici on OrdineCodici "},
      {27, "alter table OrdineCodici alter column Val2 int not null"},
      {35, "ALTER TABLE OrdineCodici ADD DEFAULT 0 FOR Val2"},
      {42, "ALTER TABLE OrdineCodici ADD DEFAULT 0 FOR Val9"},
      {43, "alter table OrdineCodici add Val10 int NULL"},
      {44,
       "create index PK_OrdineCodici2018 on OrdineCodici (ValPri, ValSec, Val2, Val3, Val4, Val5, Val6, Val7, Val8, "
       "Codice) with PRIMARY"},
      {45, "update opzioni Set PathRec= 20"},
  };
  for (const auto& [i, testo] : testi) EXPECT_EQ(s[i], testo) << i;
  for (size_t i : {0u, 2u, 4u, 17u}) EXPECT_TRUE(s[i].starts_with("CREATE TABLE")) << s[i];
  EXPECT_NE(s[0].find("[Oggetto] image NOT NULL"), std::string::npos);
  EXPECT_NE(s[0].find("CONSTRAINT [PK_oggetti] PRIMARY KEY ([Codice], [Modello], [NomeOggetto])"), std::string::npos);
  EXPECT_NE(s[2].find("[Descr10] varchar(255) NULL, [FontName] varchar(255) NULL"), std::string::npos);
  EXPECT_NE(s[17].find("CONSTRAINT PK_immagini PRIMARY KEY (Codice , Versione )"), std::string::npos);
  // Each condition asked once, before the steps it guards.
  EXPECT_EQ(db.domande, (std::vector<std::string>{kQueryGenericoNullo, kQueryVal10}));
}

// Tables already there: the CREATE steps fail, so the widening of attributi and oggetti runs; no null
// Generico and a column Val10 leave their steps out.
TEST(PassiAggiornamento, AccessWidensTheTablesThatWereThere) {
  DatabaseScritto db;
  db.rifiutati = {"CREATE TABLE"};
  db.risposte[kQueryVal10] = FieldValue();  // a row, whose value is NULL
  std::string msg;
  std::vector<std::string> prescript;
  RegistroAggiornamento registro(db, msg, prescript);
  PassiAccess(registro);
  EXPECT_EQ(Esiti(msg), (std::vector<std::string>{"1 NO",  "2 SI",  "3 NO",  "4 SI",  "5 NO",  "1 SI",  "7 SI",
                                                  "8 SI",  "9 SI",  "10 SI", "12 SI", "13 SI", "14 SI", "15 SI",
                                                  "16 SI", "16 SI", "22 SI", "17 SI", "19 NO", "100 SI"}));
  EXPECT_EQ(prescript.size(), 3u * 16);
  EXPECT_EQ(db.eseguiti[9], "alter table attributi alter column Codice varchar(30) NOT NULL    ");
  EXPECT_EQ(db.eseguiti[14], "alter table oggetti alter column Codice varchar(30) NOT NULL    ");
}

// The SQL Server conditions, each both ways.
TEST(PassiAggiornamento, SqlServerConditions) {
  const std::string tipoCmpBlob =
      "SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE  TABLE_NAME = 'composti' AND  COLUMN_NAME = 'CmpBlob'";
  const std::string lunghezzaCodice =
      "SELECT max_length FROM sys.columns WHERE Name = 'Codice' AND OBJECT_ID = OBJECT_ID('composti')";
  const std::string lunghezzaFiltroK4 =
      "SELECT max_length FROM sys.columns WHERE Name = 'FiltroK4' AND OBJECT_ID = OBJECT_ID('composti')";
  const std::string generico =
      "SELECT Name FROM sys.columns WHERE Name='Generico' and OBJECT_ID = OBJECT_ID('composti')";
  const std::string chiaveVecchia =
      "SELECT count(*) conta FROM sys.indexes WHERE name='PK_OrdineCodici' AND object_id = OBJECT_ID('OrdineCodici')";
  const std::vector<std::string> inizio = {"1 SI", "2 SI", "3 SI", "4 SI", "5 SI", "6 SI", "8 SI", "9 SI"};
  const std::vector<std::string> indici = {"12 SI", "13 SI", "14 SI", "12 SI"};
  struct Caso {
    const char* nome;
    std::map<std::string, FieldValue> risposte;
    std::vector<std::string> rifiutati;
    int versione;
    std::vector<std::string> righe;
  } casi[] = {
      // A database at today's structure: nothing conditional runs, the version is not written.
      {"current",
       {{tipoCmpBlob, FieldValue("NVARCHAR")},
        {lunghezzaCodice, FieldValue(30)},
        {lunghezzaFiltroK4, FieldValue(-1)},
        {generico, FieldValue("Generico")},
        {chiaveVecchia, FieldValue(0)}},
       {},
       20,
       inizio + indici + Tutti({"22", "24"})},
      // An old one: every condition holds; attributi and oggetti were created, so they are not widened.
      {"old",
       {{tipoCmpBlob, FieldValue("text")},
        {lunghezzaCodice, FieldValue(20)},
        {lunghezzaFiltroK4, FieldValue(255)},
        {kQueryGenericoNullo, FieldValue("A")},
        {chiaveVecchia, FieldValue(1)}},
       {},
       14,
       inizio + Tutti({"10", "11"}) + indici + Tutti({"13", "16", "17", "18", "19", "21", "22", "23", "24", "24"}) +
           DaA(25, 51) + Tutti({"100"})},
      // Tables that were there are widened too; no answer at all counts as a code still to widen.
      {"tables there",
       {},
       {"CREATE TABLE"},
       19,
       std::vector<std::string>{"1 NO", "2 SI", "3 NO"} + Tutti({"4"}) + std::vector<std::string>{"5 NO"} +
           Tutti({"6", "8", "9", "10", "11"}) + indici + Tutti({"13", "14", "16", "17", "18", "19", "20", "22", "23"}) +
           std::vector<std::string>{"24 NO", "100 SI"}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatabaseScritto db;
    db.risposte = c.risposte;
    db.rifiutati = c.rifiutati;
    std::string msg;
    std::vector<std::string> prescript;
    RegistroAggiornamento registro(db, msg, prescript);
    PassiSqlServer(registro, c.versione);
    EXPECT_EQ(Esiti(msg), c.righe);
  }
}

// The texts of the SQL Server steps that are quoted as the engine keeps them, and the widening batches.
TEST(PassiAggiornamento, SqlServerTexts) {
  DatabaseScritto db;
  db.rifiutati = {"CREATE TABLE [oggetti]", "CREATE TABLE [attributi]"};
  db.risposte
      ["SELECT count(*) conta FROM sys.indexes WHERE name='PK_OrdineCodici' AND object_id = "
       "OBJECT_ID('OrdineCodici')"] = FieldValue(1);
  db.risposte["SELECT max_length FROM sys.columns WHERE Name = 'FiltroK4' AND OBJECT_ID = OBJECT_ID('composti')"] =
      FieldValue(5000);
  std::string msg;
  std::vector<std::string> prescript;
  RegistroAggiornamento registro(db, msg, prescript);
  PassiSqlServer(registro, 19);
  std::map<std::string, std::vector<std::string>> perLabel;
  const std::vector<std::string> righe = Esiti(msg);
  ASSERT_EQ(righe.size(), db.eseguiti.size());
  for (size_t i = 0; i < righe.size(); ++i) perLabel[righe[i].substr(0, righe[i].find(' '))].push_back(db.eseguiti[i]);
  const std::vector<std::pair<std::string, std::vector<std::string>>> attesi = {
      {"2", {"alter table composti add Attributo varchar(255) NULL"}},
      {"4", {"alter table composti add Azioni varchar(15) NULL"}},
      {"6", {"alter table composti add DataCreazione DateTime NULL"}},
      {"8", {"drop table gestore"}},
      {"9", {"alter table composti add TipoBitMap varchar(5) NULL "}},
      {"10", {"ALTER TABLE composti ALTER COLUMN CmpBlob NVARCHAR(max) NULL "}},
      {"11", {"UPDATE composti SET CmpBlob = CmpBlob "}},
      {"21", {"ALTER table composti ALTER COLUMN FiltroK4 VarChar(max) NULL"}},
      {"23", {"  alter table composti add Generico int constraint DF_Generico default 0 NULL "}},
      {"25", {"update OrdineCodici set Val2 = 0 where Val2 is null"}},
      {"33", {"ALTER TABLE [OrdineCodici] DROP CONSTRAINT [PK_OrdineCodici]"}},
      {"34", {"alter table OrdineCodici alter column Val2 int not null"}},
      {"49", {"ALTER TABLE OrdineCodici ADD DEFAULT 0 FOR Val9"}},
      {"50", {"alter table OrdineCodici add Val10 int NULL"}},
      {"51",
       {"ALTER TABLE [OrdineCodici] ADD  CONSTRAINT [PK_OrdineCodici2018] PRIMARY KEY CLUSTERED ([ValPri] ASC, "
        "[ValSec] ASC, [Val2] ASC, [Val3] ASC, [Val4] ASC, [Val5] ASC, [Val6] ASC, [Val7] ASC, [Val8] ASC, "
        "[Val9] ASC, [Codice] ASC)"}},
      {"100", {"update opzioni Set PathRec= 20"}},
  };
  for (const auto& [label, testi] : attesi) EXPECT_EQ(perLabel[label], testi) << label;
  // Label 12 names two drops, 13 and 14 a drop and then a widening batch.
  EXPECT_EQ(perLabel["12"], (std::vector<std::string>{"DROP INDEX IX_composti_filtro ON [composti] ",
                                                      "DROP INDEX IX_INFCOMP1 ON infcomp "}));
  ASSERT_EQ(perLabel["13"].size(), 2u);
  EXPECT_EQ(perLabel["13"][0], "DROP INDEX Modello ON [composti] ");
  EXPECT_EQ(
      perLabel["13"][1],
      "ALTER TABLE [composti] DROP CONSTRAINT [PK_composti]\r\n"
      "DROP INDEX [Codice] ON [composti]\r\n"
      "IF EXISTS (SELECT name FROM sys.indexes WHERE name = 'IndiceComposti' AND object_id = "
      "OBJECT_ID('composti')) DROP INDEX [IndiceComposti] ON [composti]\r\n"
      "IF EXISTS (SELECT name FROM sys.indexes WHERE name = 'Modello' AND object_id = OBJECT_ID('composti')) "
      "DROP INDEX [Modello] ON [composti]\r\n"
      "ALTER TABLE [composti] ALTER COLUMN [Codice] [varchar](30) NOT NULL\r\n"
      "ALTER TABLE [composti] ADD CONSTRAINT [PK_composti] PRIMARY KEY NONCLUSTERED ([Codice] ASC, [Modello] ASC)\r\n"
      "CREATE NONCLUSTERED INDEX [Codice] ON [composti] ([Codice] ASC)\r\n");
  ASSERT_EQ(perLabel["14"].size(), 2u);
  EXPECT_EQ(perLabel["14"][1],
            "ALTER TABLE [attributi] DROP CONSTRAINT [PK_attributi]\r\n"
            "ALTER TABLE [attributi] ALTER COLUMN [Codice] [varchar](30) NOT NULL\r\n"
            "ALTER TABLE [attributi] ADD CONSTRAINT [PK_attributi] PRIMARY KEY NONCLUSTERED ([Codice] ASC)\r\n");
  EXPECT_EQ(perLabel["18"][0],
            "ALTER TABLE [legami] DROP CONSTRAINT [PK_legami]\r\n"
            "DROP INDEX [CarVal] ON [legami]\r\n"
            "DROP INDEX [Composti] ON [legami]\r\n"
            "ALTER TABLE [legami] ALTER COLUMN [Codice] [varchar](30) NOT NULL\r\n"
            "ALTER TABLE [legami] ADD CONSTRAINT [PK_legami] PRIMARY KEY NONCLUSTERED ([Codice] ASC, [Modello] ASC, "
            "[CodCaratt] ASC, [CodValori] ASC)\r\n"
            "CREATE NONCLUSTERED INDEX [CarVal] ON [legami] ([CodCaratt] ASC, [CodValori] ASC, [Codice] ASC, "
            "[Modello] ASC)\r\n"
            "CREATE NONCLUSTERED INDEX [Composti] ON [legami] ([Codice] ASC, [Modello] ASC)\r\n");
  EXPECT_EQ(perLabel["19"][0],
            "ALTER TABLE [OrdineCodici] DROP CONSTRAINT [PK_OrdineCodici]\r\n"
            "ALTER TABLE [OrdineCodici] ALTER COLUMN [Codice] [varchar](30) NOT NULL\r\n"
            "ALTER TABLE [OrdineCodici] ADD CONSTRAINT [PK_OrdineCodici] PRIMARY KEY CLUSTERED ([ValPri] ASC, "
            "[ValSec] ASC, [Codice] ASC, [Ordine] ASC)\r\n");
  EXPECT_EQ(perLabel["20"][0],
            "ALTER TABLE [oggetti] DROP CONSTRAINT [PK_oggetti]\r\n"
            "ALTER TABLE [oggetti] ALTER COLUMN [Codice] [varchar](30) NOT NULL\r\n"
            "ALTER TABLE [oggetti] ADD CONSTRAINT [PK_oggetti] PRIMARY KEY CLUSTERED ([Codice] ASC, [Modello] ASC, "
            "[NomeOggetto] ASC)\r\n");
}

// --- For real, through ODBC.

// Every object of an SQLite file with its definition, and every row of its tables: what a trial must leave
// as it was.
std::vector<std::string> Istantanea(const std::string& file) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  SqliteDb db(raw);
  std::vector<std::string> righe, tabelle;
  SqliteStmt oggetti = PrepareSqlite(db.get(), "select type, name, coalesce(sql, '') from sqlite_master order by name");
  while (sqlite3_step(oggetti.get()) == SQLITE_ROW) {
    std::string riga;
    for (int c = 0; c < 3; ++c)
      riga += std::string(reinterpret_cast<const char*>(sqlite3_column_text(oggetti.get(), c))) + "|";
    righe.push_back(riga);
    if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(oggetti.get(), 0))) == "table")
      tabelle.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(oggetti.get(), 1)));
  }
  for (const std::string& t : tabelle) {
    SqliteStmt q = PrepareSqlite(db.get(), "select * from \"" + t + "\"");
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
      std::string riga = t + ":";
      for (int c = 0; c < sqlite3_column_count(q.get()); ++c) {
        const unsigned char* v = sqlite3_column_text(q.get(), c);
        riga +=
            std::to_string(sqlite3_column_type(q.get(), c)) + "=" + (v ? reinterpret_cast<const char*>(v) : "") + "|";
      }
      righe.push_back(riga);
    }
  }
  return righe;
}

using AggiornaStrutturaTest = ListinoTest;

// A price list of version 10 as an Access file: the tables and columns it lacks are added, the steps that
// only Access accepts fail; a trial reports what the real run then does, and changes nothing.
TEST_F(AggiornaStrutturaTest, AccessTrialThenRealRun) {
  const std::string file = folder_.File("vecchio.mdb");
  Esegui(
      file,
      {"create table opzioni (IdxPrimaria int, TabRagni varchar(30), DefInclusive bit, PathRec varchar(30), BitMap "
       "image)",
       "insert into opzioni (IdxPrimaria, PathRec) values (1, '10')",
       "create table gruppi (Codice int primary key, Descrizione nvarchar(30))",
       "create table caratt (Codice int primary key, Descrizione nvarchar(30), Gruppo int, Vis bit)",
       "create table valori (Codice int primary key, Descrizione nvarchar(30), Caratt int, Ordine int)",
       "create table composti (Codice varchar(20) not null, Modello varchar(15) not null, BitMap image, "
       "CmpBlob text, Vis bit, DescrRidotta varchar(15), DescrEstesa nvarchar(255), Filtro varchar(255), "
       "FiltroK4 varchar(255), FiltroModalita varchar(255), FiltroEsteso varchar(255), primary key (Codice, Modello))",
       "insert into composti (Codice, Modello, CmpBlob) values ('A', '_', 'PUSH'), ('B', '_', 'POP')",
       "create table infaus (Codice varchar(20) not null, Modello varchar(15) not null, primary key (Codice, Modello))",
       "create table infcomp (Codice varchar(20) not null, Modello varchar(15) not null, primary key (Codice, "
       "Modello))",
       "create table legami (Codice varchar(20), Modello varchar(15), CodCaratt int, CodValori int)",
       "create table OrdineCodici (ValPri int not null, ValSec int not null, Codice varchar(20) not null, "
       "Ordine int not null, primary key (ValPri, ValSec, Codice))",
       "insert into OrdineCodici values (1, 0, 'A', 1)", "create table gestore (x int)"});
  const std::vector<std::string> prima = Istantanea(file);
  const std::string connessione = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + file;

  std::string prova, reale;
  std::vector<std::string> scriptProva, scriptReale;
  {
    auto dm = Apri(connessione);
    ASSERT_EQ(dm->GetTipoListino(), TL_ACCESS);
    AggiornaStruttura(*dm, prova, scriptProva, false);
  }
  EXPECT_EQ(Istantanea(file), prima);
  {
    auto dm = Apri(connessione);
    AggiornaStruttura(*dm, reale, scriptReale, true);
    EXPECT_EQ(dm->GetVersioneTabelle(), 10);  // Access reads it again at the next connection
  }
  EXPECT_EQ(reale, prova);
  EXPECT_EQ(scriptReale, scriptProva);
  // SQLite adds one column at a time and knows no "alter column", "add default" or "with PRIMARY".
  const std::vector<std::string> attesi =
      std::vector<std::string>{"1 SI",  "2 SI",  "3 SI",  "4 SI",  "5 SI",  "1 SI",  "7 SI",  "8 SI", "9 NO",
                               "12 NO", "13 NO", "14 NO", "15 NO", "16 NO", "22 NO", "17 SI", "19 SI"} +
      DaA(20, 44, " NO") + std::vector<std::string>{"45 SI", "46 NO", "100 SI"};
  EXPECT_EQ(Esiti(reale), attesi);
  EXPECT_EQ(scriptReale.size(), 3u * 12);
  EXPECT_EQ(scriptReale[1].substr(0, 20), "CREATE TABLE oggetti");
  EXPECT_EQ(scriptReale.back(), "GO");
  EXPECT_EQ(scriptReale[scriptReale.size() - 2], "update opzioni Set PathRec= 20");
  EXPECT_NE(Istantanea(file), prima);
  {
    auto dm = Apri(connessione);
    EXPECT_EQ(dm->GetVersioneTabelle(), 20);
  }
  EXPECT_EQ(Righe(file, "select Codice, Generico from composti order by Codice"),
            (std::vector<std::string>{"A|0", "B|0"}));
  EXPECT_EQ(Righe(file,
                  "select count(*) from sqlite_master where name in ('oggetti', 'attributi', 'immagini', 'lingue_lis', "
                  "'gestore')"),
            std::vector<std::string>{"4"});

  // Once more on the price list that now has every table: the creations fail, the widening of attributi
  // and oggetti is tried, the version is written.
  std::string ancora;
  std::vector<std::string> scriptAncora;
  {
    auto dm = Apri(connessione);
    AggiornaStruttura(*dm, ancora, scriptAncora, true);
  }
  const std::vector<std::string> righe = Esiti(ancora);
  EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 5),
            (std::vector<std::string>{"1 NO", "2 NO", "3 NO", "4 NO", "5 NO"}));
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "10 NO"), 1);
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "16 NO"), 2);
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "19 NO"), 1);
  EXPECT_EQ(righe.back(), "100 SI");
}

// An SQL Server price list: a trial reports what the real run does and keeps nothing; the real run leaves the
// module at the current version; a price list already at it is not written again.
TEST_F(AggiornaStrutturaTest, SqlServerTrialThenRealRun) {
  const std::string file = NuovoListino("server.sqlite", {"update opzioni set PathRec = '18'", "drop table immagini"});
  const std::vector<std::string> prima = Istantanea(file);
  const std::string connessione = "Provider=SQLNCLI10;Data Source=" + file;
  std::string prova, reale;
  std::vector<std::string> scriptProva, scriptReale;
  {
    auto dm = Apri(connessione);
    ASSERT_EQ(dm->GetTipoListino(), TL_SQLSERVER);
    AggiornaStruttura(*dm, prova, scriptProva, false);
    EXPECT_EQ(dm->GetVersioneTabelle(), 18);
  }
  EXPECT_EQ(Istantanea(file), prima);
  {
    auto dm = Apri(connessione);
    AggiornaStruttura(*dm, reale, scriptReale, true);
    EXPECT_EQ(dm->GetVersioneTabelle(), 20);
  }
  EXPECT_EQ(reale, prova);
  EXPECT_EQ(scriptReale, scriptProva);
  const std::vector<std::string> righe = Esiti(reale);
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "24 SI"), 1);  // immagini created
  EXPECT_EQ(righe.back(), "100 SI");
  EXPECT_EQ(Righe(file, "select PathRec from opzioni"), std::vector<std::string>{"20"});

  std::string attuale;
  std::vector<std::string> scriptAttuale;
  auto dm = Apri(connessione);
  AggiornaStruttura(*dm, attuale, scriptAttuale, true);
  EXPECT_EQ(Esiti(attuale).back(), "24 NO");
}

// An SQLite price list is refused with a message, and nothing is reported or changed.
TEST_F(AggiornaStrutturaTest, SqliteIsRefused) {
  const std::string file = NuovoListino("l.sqlite");
  const std::vector<std::string> prima = Istantanea(file);
  std::string msg;
  std::vector<std::string> prescript;
  {
    auto dm = Apri("provider=sqlite;Database=" + file);
    AggiornaStruttura(*dm, msg, prescript, true);
  }
  EXPECT_EQ(ui_->messages(), std::vector<std::string>{"Funzione non implementata per SQLite"});
  EXPECT_EQ(msg, "");
  EXPECT_TRUE(prescript.empty());
  EXPECT_EQ(Istantanea(file), prima);
}

}  // namespace
}  // namespace rovan::test
