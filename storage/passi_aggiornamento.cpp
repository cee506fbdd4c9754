/*
 * Brings an Access or SQL Server price list up to the current structure by running a fixed
 * sequence of SQL steps through RegistroAggiornamento, each of which logs a SI or NO report line
 * and, on success, adds the step to the pre-script. A failing step never stops the sequence: the
 * next step still runs, and only the results of creating oggetti (r1) and attributi (r3) are kept
 * to decide later widenings. Guard queries go through DatabaseDaAggiornare::PrimoValore, where a
 * missing row reads as nullopt. The SQL Server path builds multi-statement batches from small
 * helpers that drop a table's PK_<table> key and indexes, widen Codice, and recreate them in that
 * order.
 */
#include "storage/passi_aggiornamento.h"

#include "platform/text_utils.h"
#include "storage/schema.h"

namespace rovan {
namespace {

// Ends every report line and every statement inside a multi-statement batch, so a widening batch
// stays one pre-script entry.
constexpr const char* kFineRiga = "\r\n";

std::string Numero(int n) { return std::to_string(n); }

// "[Descr1] <tipo> NULL, ... [Descr10] <tipo> NULL, "
std::string Traduzioni(const std::string& tipo) {
  std::string s;
  // Ten nullable columns [Descr1] to [Descr10] of the given type, each followed by ", ", so the
  // result splices directly before the next column definition.
  for (int i = 1; i <= 10; ++i) s += "[Descr" + Numero(i) + "] " + tipo + " NULL, ";
  return s;
}

// Shared by both paths as step 22; when the columns already exist, the step is simply recorded as
// NO.
const std::string kAggiungiVal2Val9 =
    "alter table OrdineCodici add Val2 int NULL, Val3 int NULL, Val4 int NULL, Val5 int NULL, Val6 int NULL, "
    "Val7 int NULL, Val8 int NULL, Val9 int NULL";

// For n = 3 this gives "update OrdineCodici set Val3 = 0 where Val3 is null", which clears the
// nulls before the column is made NOT NULL.
std::string ValNulliAZero(int n) {
  return "update OrdineCodici set Val" + Numero(n) + " = 0 where Val" + Numero(n) + " is null";
}

// Writes schema::kVersioneCorrente into opzioni.PathRec and updates every row, since there is no
// where clause.
std::string AggiornaVersione() { return "update opzioni Set PathRec= " + Numero(schema::kVersioneCorrente); }

// --- SQL Server: the batches that widen a code column to 30 characters, its key dropped and made again.

// The index dropped only when the table has it.
std::string TogliIndiceSeEsiste(const std::string& indice, const std::string& tabella) {
  // The existence check matches the index name within the given table only, so a same-named index
  // on another table does not satisfy it.
  return "IF EXISTS (SELECT name FROM sys.indexes WHERE name = '" + indice + "' AND object_id = OBJECT_ID('" + tabella +
         "')) DROP INDEX [" + indice + "] ON [" + tabella + "]" + kFineRiga;
}
std::string TogliIndice(const std::string& indice, const std::string& tabella) {
  // Unconditional drop: if the index is missing, this statement fails inside its batch.
  return "DROP INDEX [" + indice + "] ON [" + tabella + "]" + kFineRiga;
}
std::string TogliChiave(const std::string& tabella) {
  // The constraint name PK_<tabella> is the same one that AggiungiChiave recreates, so the pair
  // can run again on a later upgrade.
  return "ALTER TABLE [" + tabella + "] DROP CONSTRAINT [PK_" + tabella + "]" + kFineRiga;
}
std::string Allarga(const std::string& tabella) {
  return "ALTER TABLE [" + tabella + "] ALTER COLUMN [Codice] [varchar](30) NOT NULL" + kFineRiga;
}
// "[A] ASC, [B] ASC"
std::string Colonne(const std::vector<std::string>& colonne) {
  std::string s;
  // The first column gets "[" because s is still empty and later ones get ", [";
  // {"Codice","Modello"} becomes "[Codice] ASC, [Modello] ASC", and an empty list gives "".
  for (const std::string& c : colonne) s += (s.empty() ? "[" : ", [") + c + "] ASC";
  return s;
}
// tipo is spliced in verbatim, so it must be a keyword such as "CLUSTERED" or "NONCLUSTERED".
std::string AggiungiChiave(const std::string& tabella, const char* tipo, const std::vector<std::string>& colonne) {
  return "ALTER TABLE [" + tabella + "] ADD CONSTRAINT [PK_" + tabella + "] PRIMARY KEY " + tipo + " (" +
         Colonne(colonne) + ")" + kFineRiga;
}
std::string CreaIndice(const std::string& indice, const std::string& tabella, const std::vector<std::string>& colonne) {
  return "CREATE NONCLUSTERED INDEX [" + indice + "] ON [" + tabella + "] (" + Colonne(colonne) + ")" + kFineRiga;
}

// The SQL Server condition of the widening: the length of composti.Codice, when it is not yet 30 (a query
// that returns nothing counts as not 30).
bool CodiceDaAllargare(DatabaseDaAggiornare& db) {
  const std::optional<FieldValue> lunghezza =
      db.PrimoValore("SELECT max_length FROM sys.columns WHERE Name = 'Codice' AND OBJECT_ID = OBJECT_ID('composti')");
  // Only the composti column is measured; its answer decides the widening of every table in the
  // batch that follows.
  return !lunghezza || lunghezza->AsInteger() != schema::kLunghezzaCodice;
}

}  // namespace

// "Query <label>" is written before running so the SI/NO verdict lands on the same line; the
// result is returned so callers can keep it, as r1 and r3 do.
bool RegistroAggiornamento::EseguiPassoAggiornamento(const std::string& sql, const std::string& label) {
  msg_ += "Query " + label;
  const bool riuscito = db_.Esegui(sql);
  if (!riuscito) {
    msg_ += std::string(" NO ") + kFineRiga;
    return false;
  }
  msg_ += std::string(" SI ") + kFineRiga;
  // Only successful steps reach the pre-script, so replaying it repeats exactly what changed this
  // database.
  prescript_.push_back(std::string(kFineRiga) + "/*NO ERROR*/");
  prescript_.push_back(sql);
  prescript_.push_back("GO");
  return true;
}

// Steps run in a fixed order whether or not earlier ones succeed; a CREATE that fails leaves a NO
// line and the run goes on.
void PassiAccess(RegistroAggiornamento& r) {
  DatabaseDaAggiornare& db = r.db();
  const bool r1 = r.EseguiPassoAggiornamento(
      "CREATE TABLE oggetti ([Codice] char(30) NOT NULL, [Modello] char(15) NOT NULL, [NomeOggetto] char(15) NOT NULL, "
      "[TipoOggetto] char(10) NOT NULL, [Oggetto] image NOT NULL, "
      "CONSTRAINT [PK_oggetti] PRIMARY KEY ([Codice], [Modello], [NomeOggetto]))",
      "1");
  r.EseguiPassoAggiornamento("alter table composti add Attributo char(255) NULL  ", "2");
  const bool r3 = r.EseguiPassoAggiornamento(
      "CREATE TABLE [attributi] ([Codice] varchar(30) NOT NULL, [Descrizione] varchar(255) NULL, " +
          Traduzioni("varchar(255)") +
          "[FontName] varchar(255) NULL, [FontSize] smallint NULL, [FontColor] int NULL, [FontBold] bit NULL, "
          "[FontItalic] bit NULL, [FontUnderline] bit NULL, [FontStrike] bit NULL, [BackgroundColor] int NULL, "
          "CONSTRAINT [PK_attributi] PRIMARY KEY ([Codice]))",
      "3");
  r.EseguiPassoAggiornamento(" alter table composti add Azioni varchar(15) NULL ", "4");
  r.EseguiPassoAggiornamento(
      "CREATE TABLE lingue_lis (cod_lingua CHAR(2) NOT NULL, desc_lingua VARCHAR(30) NOT NULL, "
      "pos_lingua INTEGER NOT NULL, cod_gest VARCHAR(10) NULL, CONSTRAINT [PK_lingue_lis] PRIMARY KEY (cod_lingua))",
      "5");
  r.EseguiPassoAggiornamento(" alter table composti add DataCreazione DateTime NULL ", "1");
  r.EseguiPassoAggiornamento("   drop table gestore  ", "7");
  r.EseguiPassoAggiornamento("        alter table composti add TipoBitMap varchar(5) NULL   ", "8");
  // composti is widened unconditionally here, unlike the SQL Server path, which first checks the
  // column length.
  r.EseguiPassoAggiornamento("alter table composti alter column Codice varchar(30) NOT NULL     ", "9");
  const auto allarga = [](const char* tabella) {
    return std::string("alter table ") + tabella + " alter column Codice varchar(30) NOT NULL    ";
  };
  // attributi is widened only when creating it failed, because a table just created by step 3
  // already has varchar(30) Codice.
  if (!r3) r.EseguiPassoAggiornamento(allarga(schema::kAttributi), "10");
  r.EseguiPassoAggiornamento(allarga(schema::kInfaus), "12");
  r.EseguiPassoAggiornamento(allarga(schema::kInfcomp), "13");
  r.EseguiPassoAggiornamento(allarga(schema::kLegami), "14");
  r.EseguiPassoAggiornamento(allarga(schema::kOrdineCodici), "15");
  // Likewise oggetti is widened only when step 1 did not create it.
  if (!r1) r.EseguiPassoAggiornamento(allarga(schema::kOggetti), "16");
  r.EseguiPassoAggiornamento("alter table composti alter column FiltroK4 varchar(255) NULL      ", "16");
  r.EseguiPassoAggiornamento(kAggiungiVal2Val9, "22");
  r.EseguiPassoAggiornamento("alter table composti add column Generico integer default 0 NULL  ", "17");
  // PrimoValore returns nullopt when no row matches, so the update runs only when at least one
  // composti row has a null Generico.
  if (db.PrimoValore("select Codice from composti where Generico is null"))
    r.EseguiPassoAggiornamento("update composti set Generico=0 where Generico is null ", "18");
  r.EseguiPassoAggiornamento(
      "CREATE TABLE immagini (Codice varchar(30) NOT NULL, Versione varchar(30) NOT NULL, TipoImmagine varchar(5) "
      "NULL, "
      "Immagine image NULL, CONSTRAINT PK_immagini PRIMARY KEY (Codice , Versione ))",
      "19");
  // The order of 2018: Val2 ... Val9 not null with default 0 in the key, and Val10. No row means the
  // column Val10 is missing (or the table is empty, which the steps then leave as it is).
  if (!db.PrimoValore("select top 1 Val10 from OrdineCodici ")) {
    // Labels are traced as follows: the null clears run 20 to 27, the drop is 28, the NOT NULL
    // alters run 29 to 36, and the defaults run 37 to 44 because label carries over from the
    // previous loop, followed by 45 and 46.
    int label = 20;
    for (int n = 2; n <= 9; ++n) r.EseguiPassoAggiornamento(ValNulliAZero(n), Numero(label++));
    // The old key index is dropped before its Val columns are altered and is recreated at step 46
    // under the new name.
    r.EseguiPassoAggiornamento("drop index PK_OrdineCodici on OrdineCodici ", "28");
    label = 29;
    for (int n = 2; n <= 9; ++n)
      r.EseguiPassoAggiornamento("alter table OrdineCodici alter column Val" + Numero(n) + " int not null",
                                 Numero(label++));
    for (int n = 2; n <= 9; ++n)
      r.EseguiPassoAggiornamento("ALTER TABLE OrdineCodici ADD DEFAULT 0 FOR Val" + Numero(n), Numero(label++));
    r.EseguiPassoAggiornamento("alter table OrdineCodici add Val10 int NULL", "45");
    // The new index covers ValPri, ValSec, Val2 to Val8 and Codice.
    r.EseguiPassoAggiornamento(
        "create index PK_OrdineCodici2018 on OrdineCodici (ValPri, ValSec, Val2, Val3, Val4, Val5, Val6, Val7, Val8, "
        "Codice) with PRIMARY",
        "46");
  }
  // Access always writes the current version, even when it is already there.
  r.EseguiPassoAggiornamento(AggiornaVersione(), "100");
}

void PassiSqlServer(RegistroAggiornamento& r, int versione) {
  DatabaseDaAggiornare& db = r.db();
  const bool r1 = r.EseguiPassoAggiornamento(
      "CREATE TABLE [oggetti] ([Codice] [varchar](30) NOT NULL, [Modello] [varchar](15) NOT NULL, "
      "[NomeOggetto] [nvarchar](15) NOT NULL, [TipoOggetto] [varchar](10) NOT NULL, [Oggetto] [image] NOT NULL, "
      "CONSTRAINT [PK_oggetti] PRIMARY KEY CLUSTERED ([Codice] ASC, [Modello] ASC, [NomeOggetto] ASC))",
      "1");
  r.EseguiPassoAggiornamento("alter table composti add Attributo varchar(255) NULL", "2");
  const bool r3 = r.EseguiPassoAggiornamento(
      "CREATE TABLE [attributi] ([Codice] [varchar](30) NOT NULL, [Descrizione] [nvarchar](255) NULL, " +
          Traduzioni("[nvarchar](255)") +
          "[FontName] [varchar](255) NULL, [FontSize] [smallint] NULL, [FontColor] [int] NULL, [FontBold] [bit] NULL, "
          "[FontItalic] [bit] NULL, [FontUnderline] [bit] NULL, [FontStrike] [bit] NULL, [BackgroundColor] [int] NULL, "
          "CONSTRAINT [PK_attributi] PRIMARY KEY CLUSTERED ([Codice] ASC))",
      "3");
  r.EseguiPassoAggiornamento("alter table composti add Azioni varchar(15) NULL", "4");
  r.EseguiPassoAggiornamento(
      "CREATE TABLE lingue_lis (cod_lingua CHAR(2) NOT NULL, desc_lingua NVARCHAR(30) NOT NULL, "
      "pos_lingua INTEGER NOT NULL, cod_gest VARCHAR(10) NULL, CONSTRAINT [PK_lingue_lis] PRIMARY KEY CLUSTERED "
      "(cod_lingua))",
      "5");
  r.EseguiPassoAggiornamento("alter table composti add DataCreazione DateTime NULL", "6");
  r.EseguiPassoAggiornamento("drop table gestore", "8");
  r.EseguiPassoAggiornamento("alter table composti add TipoBitMap varchar(5) NULL ", "9");
  // Definitions in Unicode: the column becomes nvarchar(max) and every text is written again in it.
  const std::optional<FieldValue> tipoCmpBlob = db.PrimoValore(
      "SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE  TABLE_NAME = 'composti' AND  COLUMN_NAME = 'CmpBlob'");
  // The conversion runs when the column's type is not nvarchar, and also when the query returns no
  // row, for example when CmpBlob is missing.
  if (!tipoCmpBlob || LowerAscii(tipoCmpBlob->AsString()) != "nvarchar") {
    r.EseguiPassoAggiornamento("ALTER TABLE composti ALTER COLUMN CmpBlob NVARCHAR(max) NULL ", "10");
    r.EseguiPassoAggiornamento("UPDATE composti SET CmpBlob = CmpBlob ", "11");
  }
  // These indexes are dropped ahead of the widening; when one is already gone, the step just logs
  // NO.
  r.EseguiPassoAggiornamento("DROP INDEX IX_composti_filtro ON [composti] ", "12");
  r.EseguiPassoAggiornamento("DROP INDEX Modello ON [composti] ", "13");
  r.EseguiPassoAggiornamento("DROP INDEX IndiceComposti ON [composti] ", "14");
  r.EseguiPassoAggiornamento("DROP INDEX IX_INFCOMP1 ON infcomp ", "12");
  // Each widening is a single batch of CR LF separated statements in a fixed order: drop the key
  // and the indexes that include Codice, alter the column, then add the key and the indexes back.
  if (CodiceDaAllargare(db)) {
    // Of the composti indexes, only "Codice" is dropped unconditionally, and it is the only one
    // recreated; IndiceComposti and Modello are dropped only if present.
    r.EseguiPassoAggiornamento(TogliChiave(schema::kComposti) + TogliIndice("Codice", schema::kComposti) +
                                   TogliIndiceSeEsiste("IndiceComposti", schema::kComposti) +
                                   TogliIndiceSeEsiste("Modello", schema::kComposti) + Allarga(schema::kComposti) +
                                   AggiungiChiave(schema::kComposti, "NONCLUSTERED", {"Codice", "Modello"}) +
                                   CreaIndice("Codice", schema::kComposti, {"Codice"}),
                               "13");
    // As in the Access path, attributi and oggetti are widened only when their CREATE step failed,
    // meaning the tables predate this run.
    if (!r3)
      r.EseguiPassoAggiornamento(TogliChiave(schema::kAttributi) + Allarga(schema::kAttributi) +
                                     AggiungiChiave(schema::kAttributi, "NONCLUSTERED", {"Codice"}),
                                 "14");
    r.EseguiPassoAggiornamento(TogliChiave(schema::kInfaus) + TogliIndiceSeEsiste("IX_INFAUS1", schema::kInfaus) +
                                   Allarga(schema::kInfaus) +
                                   AggiungiChiave(schema::kInfaus, "NONCLUSTERED", {"Codice", "Modello"}) +
                                   CreaIndice("IX_INFAUS1", schema::kInfaus, {"Codice"}),
                               "16");
    r.EseguiPassoAggiornamento(TogliChiave(schema::kInfcomp) + Allarga(schema::kInfcomp) +
                                   AggiungiChiave(schema::kInfcomp, "NONCLUSTERED", {"Codice", "Modello"}),
                               "17");
    r.EseguiPassoAggiornamento(
        TogliChiave(schema::kLegami) + TogliIndice("CarVal", schema::kLegami) +
            TogliIndice("Composti", schema::kLegami) + Allarga(schema::kLegami) +
            AggiungiChiave(schema::kLegami, "NONCLUSTERED", {"Codice", "Modello", "CodCaratt", "CodValori"}) +
            CreaIndice("CarVal", schema::kLegami, {"CodCaratt", "CodValori", "Codice", "Modello"}) +
            CreaIndice("Composti", schema::kLegami, {"Codice", "Modello"}),
        "18");
    // OrdineCodici and oggetti get a CLUSTERED key back, while the other tables get NONCLUSTERED.
    r.EseguiPassoAggiornamento(
        TogliChiave(schema::kOrdineCodici) + Allarga(schema::kOrdineCodici) +
            AggiungiChiave(schema::kOrdineCodici, "CLUSTERED", {"ValPri", "ValSec", "Codice", "Ordine"}),
        "19");
    if (!r1)
      r.EseguiPassoAggiornamento(
          TogliChiave(schema::kOggetti) + Allarga(schema::kOggetti) +
              AggiungiChiave(schema::kOggetti, "CLUSTERED", {"Codice", "Modello", "NomeOggetto"}),
          "20");
  }
  const std::optional<FieldValue> lunghezzaFiltroK4 = db.PrimoValore(
      "SELECT max_length FROM sys.columns WHERE Name = 'FiltroK4' AND OBJECT_ID = OBJECT_ID('composti')");
  // sys.columns reports max_length as -1 for a (max) column, so a positive length means FiltroK4
  // is not yet VarChar(max); no row skips the step.
  if (lunghezzaFiltroK4 && lunghezzaFiltroK4->AsInteger() > 0)
    r.EseguiPassoAggiornamento("ALTER table composti ALTER COLUMN FiltroK4 VarChar(max) NULL", "21");
  r.EseguiPassoAggiornamento(kAggiungiVal2Val9, "22");
  // Generico is added only when sys.columns has no row for it, and the named default DF_Generico
  // gives new rows 0.
  if (!db.PrimoValore("SELECT Name FROM sys.columns WHERE Name='Generico' and OBJECT_ID = OBJECT_ID('composti')"))
    r.EseguiPassoAggiornamento("  alter table composti add Generico int constraint DF_Generico default 0 NULL ", "23");
  if (db.PrimoValore("select Codice from composti where Generico is null"))
    r.EseguiPassoAggiornamento("update composti set Generico=0 where Generico is null", "24");
  r.EseguiPassoAggiornamento(
      "CREATE TABLE [immagini] ([Codice] [varchar](30) NOT NULL, [Versione] [varchar](30) NOT NULL, "
      "[TipoImmagine] [varchar](5) NULL, [Immagine] [image] NULL, "
      "CONSTRAINT [PK_immagini] PRIMARY KEY ([Codice] ASC, [Versione] ASC))",
      "24");
  // The order of 2018, while the old key is still there.
  const std::optional<FieldValue> chiaveVecchia = db.PrimoValore(
      "SELECT count(*) conta FROM sys.indexes WHERE name='PK_OrdineCodici' AND object_id = OBJECT_ID('OrdineCodici')");
  // count(*) always returns one row, so the guard tests its value: the block runs only while
  // PK_OrdineCodici still exists.
  if (chiaveVecchia && chiaveVecchia->AsInteger() == 1) {
    // Labels run 25 to 32 for the null clears, 33 for the drop, 34 to 41 for the NOT NULL alters
    // and 42 to 49 for the defaults, then 50 and 51.
    int label = 25;
    for (int n = 2; n <= 9; ++n) r.EseguiPassoAggiornamento(ValNulliAZero(n), Numero(label++));
    r.EseguiPassoAggiornamento("ALTER TABLE [OrdineCodici] DROP CONSTRAINT [PK_OrdineCodici]", "33");
    label = 34;
    for (int n = 2; n <= 9; ++n)
      r.EseguiPassoAggiornamento("alter table OrdineCodici alter column Val" + Numero(n) + " int not null",
                                 Numero(label++));
    for (int n = 2; n <= 9; ++n)
      r.EseguiPassoAggiornamento("ALTER TABLE OrdineCodici ADD DEFAULT 0 FOR Val" + Numero(n), Numero(label++));
    r.EseguiPassoAggiornamento("alter table OrdineCodici add Val10 int NULL", "50");
    // Unlike the Access index, this key is a clustered constraint and includes Val9.
    r.EseguiPassoAggiornamento(
        "ALTER TABLE [OrdineCodici] ADD  CONSTRAINT [PK_OrdineCodici2018] PRIMARY KEY CLUSTERED (" +
            Colonne({"ValPri", "ValSec", "Val2", "Val3", "Val4", "Val5", "Val6", "Val7", "Val8", "Val9", "Codice"}) +
            ")",
        "51");
  }
  // The version is written only when the caller's versione differs from the current one.
  if (versione != schema::kVersioneCorrente) r.EseguiPassoAggiornamento(AggiornaVersione(), "100");
}

}  // namespace rovan
