// The workbook connection: .xlsx and .xls files written by the test, read through TQorConnection with the
// connection string the imports use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/database_error.h"
#include "storage/qor_connection.h"
#include "storage/qor_query.h"
#include "tests/platform/temp_folder.h"
#include "tests/storage/workbook_fixture.h"

namespace rovan::test {
namespace {

// The connection string the imports use. TQorConnection reports the type tcXls for it whether the
// file is .xls or .xlsx.
std::string StringaCartella(const std::string& file) {
  return "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + file +
         ";Mode=Read;Extended Properties=Excel 8.0;Persist Security Info=True";
}

// The rows of a query, cells joined by "|", NULL as "<null>"; the column names first.
std::vector<std::string> Righe(TQorConnection& c, const std::string& sql) {
  auto q = c.GetQuery();
  q->SQL().SetText(sql);
  q->Open();
  // Starts with one empty string, which the header loop fills with the field names. For example, a
  // count query gives {"tot", "3"}.
  std::vector<std::string> righe(1);
  for (int i = 0; i < q->FieldCount(); ++i) righe[0] += (i > 0 ? "|" : "") + q->Fields(i).FieldName();
  for (; !q->Eof(); q->Next()) {
    std::string riga;
    for (int i = 0; i < q->FieldCount(); ++i)
      riga += (i > 0 ? "|" : "") + (q->Fields(i).IsNull() ? std::string("<null>") : q->Fields(i).AsString());
    righe.push_back(riga);
  }
  return righe;
}

class WorkbookTest : public ::testing::Test {
 protected:
  TempFolder folder_;
};

// The header row names the columns, and "=12" is the number 12. The third row has only empty
// cells. "B'2" holds a quote, and its row has a fourth cell beyond the three headers. "Vuoto" has
// no rows at all.
TEST_F(WorkbookTest, XlsxAndXlsReadAsTheSameSheets) {
  const FogliCartella fogli = {
      {"Articoli",
       {{"c_articolo", "ds_articolo", "n"},
        {"A1", " testo con spazi ", "=12"},
        {"", "", ""},
        {"B'2", "già", "=1.5", "oltre"},
        {"=7", "", "=-3"}}},
      {"Vuoto", {}},
  };
  // Both formats are held to the same expected rows and errors.
  for (const char* nome : {"libro.xlsx", "libro.xls"}) {
    SCOPED_TRACE(nome);
    TQorConnection c;
    c.SetConnectionString(StringaCartella(ScriviCartella(folder_.File(nome), fogli)));
    ASSERT_TRUE(c.ConnettiConProvider()) << c.UltimoErrore();
    EXPECT_EQ(c.Tipo(), tcXls);
    // The count is 3: the three filled rows after the header. The row of empty cells is not
    // counted.
    EXPECT_EQ(Righe(c, "select count(*) as tot from [Articoli$]"), (std::vector<std::string>{"tot", "3"}));
    // The empty row is no row; a cell beyond the named columns makes a column named by its position.
    EXPECT_EQ(Righe(c, "SELECT *  FROM [articoli$]"),
              (std::vector<std::string>{"c_articolo|ds_articolo|n|F4", "A1| testo con spazi |12|<null>",
                                        "B'2|già|1.5|oltre", "7|<null>|-3|<null>"}));
    // A sheet with no rows counts 0 rather than failing.
    EXPECT_EQ(Righe(c, "select count(*) as tot from [Vuoto$]"), (std::vector<std::string>{"tot", "0"}));

    auto q = c.GetQuery();
    // Generici is not a sheet of this workbook, so Open throws instead of returning no rows.
    q->SQL().SetText("select count(*) as tot from [Generici$]");
    EXPECT_THROW(q->Open(), DatabaseError);
    q->SQL().SetText("select c_articolo from [Articoli$]");
    EXPECT_THROW(q->Open(), DatabaseError);
  }
}

// A damaged workbook fails to connect, with the reason, and never reads what it only declares.
TEST_F(WorkbookTest, DamagedWorkbooksFailToConnect) {
  // One small valid workbook in both formats. Every damaged file below is derived from it or
  // differs from it in one sheet part.
  const FogliCartella fogli = {{"Articoli", {{"c_articolo", "c_archetipo"}, {"A1", "EL"}, {"A2", "EL"}}}};
  const std::string xlsx = ScriviCartella(folder_.File("buono.xlsx"), fogli);
  const std::string xls = ScriviCartella(folder_.File("buono.xls"), fogli);
  const std::string nonFoglio = ScriviCartella(
      folder_.File("non_foglio.xlsx"), SpecCartella{fogli, {{"xl/worksheets/sheet1.xml", "<html><body/></html>"}}, {}});
  const std::string nonXml = ScriviCartella(
      folder_.File("non_xml.xlsx"), SpecCartella{fogli, {{"xl/worksheets/sheet1.xml", "<worksheet><sheetData>"}}, {}});
  const std::string testoCondiviso = ScriviCartella(
      folder_.File("testo_assente.xlsx"),
      SpecCartella{fogli,
                   {{"xl/worksheets/sheet1.xml",
                     "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>999</v></c></row></sheetData></worksheet>"}},
                   {}});
  // Beyond the last row the format has.
  const std::string oltre = ScriviCartella(
      folder_.File("oltre.xlsx"),
      SpecCartella{fogli,
                   {{"xl/worksheets/sheet1.xml",
                     "<worksheet><sheetData><row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row></sheetData></worksheet>"}},
                   {}});
  // Every sheet declares 65536 rows of 256 columns: 16 million cells in a file of a few kilobytes.
  const std::string dichiarato =
      ScriviCartella(folder_.File("dichiarato.xls"), SpecCartella{fogli, {}, {65536, 256}});
  WriteFile(folder_.File("testo.xlsx"), "c_articolo;c_archetipo\nA1;EL\n");
  // An .xlsx is a zip archive whose central directory is at its end, so cutting its last 10 bytes
  // breaks it as surely as cutting half. The 100-byte .xls keeps only the start of its header.
  // testo.xlsx is plain text under that extension, and manca.xlsx is never written.
  const std::vector<std::string> danneggiati = {
      Troncato(xlsx, folder_.File("troncato.xlsx"), std::filesystem::file_size(xlsx) / 2),
      Troncato(xlsx, folder_.File("troncato_coda.xlsx"), std::filesystem::file_size(xlsx) - 10),
      nonFoglio,
      nonXml,
      testoCondiviso,
      oltre,
      Troncato(xls, folder_.File("troncato.xls"), std::filesystem::file_size(xls) / 2),
      Troncato(xls, folder_.File("intestazione.xls"), 100),
      dichiarato,
      folder_.File("testo.xlsx"),
      folder_.File("manca.xlsx"),
  };
  // Each file must fail in the same three ways: no connection, Connected false, and a non-empty
  // error text.
  for (const std::string& file : danneggiati) {
    SCOPED_TRACE(file);
    TQorConnection c;
    c.SetConnectionString(StringaCartella(file));
    EXPECT_FALSE(c.ConnettiConProvider());
    EXPECT_FALSE(c.Connected());
    EXPECT_FALSE(c.UltimoErrore().empty());
  }
  // The same workbooks undamaged connect.
  for (const std::string& file : {xlsx, xls}) {
    // The originals connect, so the failures above come from the damage and not from the folder or
    // the connection string.
    TQorConnection c;
    c.SetConnectionString(StringaCartella(file));
    EXPECT_TRUE(c.ConnettiConProvider()) << file << ": " << c.UltimoErrore();
  }
}

// A declared dimension and a cell placed far away make no rows: only what the file holds is read.
TEST_F(WorkbookTest, FarCellsMakeNoEmptyRows) {
  // The replaced sheet declares A1:XFD1048576. Row 1 holds c_articolo in A and a boolean in C.
  // Only row 1048576 follows, with cells in A and in XFD, the last column.
  const std::string file = ScriviCartella(
      folder_.File("lontano.xlsx"),
      SpecCartella{{{"Articoli", {{"x"}}}},
                   {{"xl/worksheets/sheet1.xml",
                     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<dimension ref=\"A1:XFD1048576\"/><sheetData>"
                     "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>c_articolo</t></is></c>"
                     "<c r=\"C1\" t=\"b\"><v>1</v></c></row>"
                     "<row r=\"1048576\"><c r=\"A1048576\" t=\"inlineStr\"><is><t>Z9</t></is></c>"
                     "<c r=\"XFD1048576\"><v>7</v></c></row>"
                     "</sheetData></worksheet>"}},
                   {}});
  TQorConnection c;
  c.SetConnectionString(StringaCartella(file));
  ASSERT_TRUE(c.ConnettiConProvider()) << c.UltimoErrore();
  auto q = c.GetQuery();
  q->SQL().SetText("select * from [Articoli$]");
  q->OpenForwardOnly();
  ASSERT_FALSE(q->Eof());
  // The columns run from A to XFD: 16384 of them, indexed 0 to 16383.
  EXPECT_EQ(q->FieldCount(), 16384);
  // The boolean header cell C1 holding 1 becomes the column name "True".
  EXPECT_EQ(q->Fields(2).FieldName(), "True");
  // The single data row is row 1048576. The rows between it and the header produce nothing.
  EXPECT_EQ(q->FieldByName("c_articolo").AsString(), "Z9");
  EXPECT_EQ(q->Fields(16383).AsString(), "7");
  // Next after that one row reaches Eof.
  q->Next();
  EXPECT_TRUE(q->Eof());
}

}  // namespace
}  // namespace rovan::test
