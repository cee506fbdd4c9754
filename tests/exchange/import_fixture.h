// A price list at the current version with a primary characteristic, the workbooks of a test beside it,
// and what the import wrote to its log.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "storage/dm_main.h"
#include "tests/storage/record_fixture.h"
#include "tests/storage/workbook_fixture.h"

namespace rovan::test {

class ImportTest : public RecordTest {
 protected:
  // A new price list: its primary characteristic 1 in group 1.
  std::unique_ptr<TDMMain> Listino(const std::vector<std::string>& sql = {}) { return ListinoVersione(20, sql); }
  // The lines of the log beside the workbooks.
  std::vector<std::string> LogImportazione() const {
    std::vector<std::string> righe;
    std::ifstream in(folder_.File("rovan.log"));
    for (std::string riga; std::getline(in, riga);) righe.push_back(riga);
    return righe;
  }
  bool NelLog(const std::string& riga) const {
    const std::vector<std::string> righe = LogImportazione();
    return std::find(righe.begin(), righe.end(), riga) != righe.end();
  }
  bool NelLogInizio(const std::string& inizio) const {
    for (const std::string& r : LogImportazione())
      if (r.starts_with(inizio)) return true;
    return false;
  }
};

}  // namespace rovan::test
