// Workbooks as catalogue makers hand them in: the whole file read as the workbook connection reads it
// (.xlsx or .xls by content), then each statement it answers run on sheet "Articoli". The compound-file
// reader also gets the bytes directly, as the stream it looks for.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "storage/compound_file.h"
#include "storage/database_error.h"
#include "storage/sheet_query.h"
#include "storage/workbook.h"
#include "storage/xls_reader.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = rovan::fuzz::AsText(data, size);
  try {
    rovan::CelleDichiarate(rovan::FlussoComposto(bytes, "Workbook"));
  } catch (const rovan::ErroreCartella&) {
  }
  const std::string& file = rovan::fuzz::WriteRunFile(bytes);
  try {
    auto cartella = std::make_shared<const rovan::CartellaLavoro>(rovan::LeggiCartella(file));
    for (const char* sql : {"select count(*) as tot from [Articoli$]", "select * from [Articoli$]"}) {
      try {
        auto statement = rovan::PreparaSuFoglio(cartella, sql);
        statement->Execute();
        std::vector<rovan::FieldValue> riga(statement->Columns().size());
        while (statement->Fetch(riga.data())) {
        }
      } catch (const rovan::DatabaseError&) {
      }
    }
  } catch (const rovan::ErroreCartella&) {
  }
  return 0;
}
