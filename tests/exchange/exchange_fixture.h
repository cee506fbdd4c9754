// Price lists and bulk text files for the exchange tests: new SQLite price lists made by the creation
// script (tests/storage/record_fixture.h), text files written as the export writes them, and the lines of
// an exported file read back.
#pragma once

#include <string>
#include <vector>

#include "exchange/bulk_text_format.h"
#include "tests/platform/temp_folder.h"
#include "tests/storage/record_fixture.h"

namespace rovan::test {

class ExchangeTest : public RecordTest {
 protected:
  // The file nome in folder cartella (created) of the test folder, holding the lines as the export writes
  // them: byte-order mark, CR LF.
  std::string TestoImportazione(const std::string& cartella, const std::vector<std::string>& righe,
                                const std::string& nome = bulk::kFileTutto) {
    std::filesystem::create_directories(folder_.File(cartella));
    std::string testo = bulk::kBom;
    for (const std::string& r : righe) testo += r + "\r\n";
    const std::string file = folder_.File(cartella + "/" + nome);
    WriteFile(file, testo);
    return file;
  }
  // A file of the test folder with its folders made.
  std::string FileConCartelle(const std::string& nome, const std::string& contenuto) {
    const std::string file = folder_.File(nome);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    WriteFile(file, contenuto);
    return file;
  }
  // The lines of a text file written by the export, without the mark and the CR.
  static std::vector<std::string> Righe(const std::string& file) {
    std::string testo = ReadFile(file);
    EXPECT_EQ(testo.rfind(bulk::kBom, 0), 0u) << file;
    testo.erase(0, 3);
    std::vector<std::string> righe;
    for (size_t inizio = 0; inizio < testo.size();) {
      const size_t fine = testo.find("\r\n", inizio);
      EXPECT_NE(fine, std::string::npos) << "a line without CR LF in " << file;
      if (fine == std::string::npos) break;
      righe.push_back(testo.substr(inizio, fine - inizio));
      inizio = fine + 2;
    }
    return righe;
  }
  // The lines of the record of item codice (from "Progr=" to the separator); empty when there is none.
  static std::vector<std::string> Record(const std::vector<std::string>& righe, const std::string& codice) {
    for (size_t i = 1; i < righe.size(); ++i) {
      if (righe[i] != "+Cod=" + codice) continue;
      std::vector<std::string> record = {righe[i - 1]};
      for (size_t j = i; j < righe.size() && righe[j] != bulk::kSeparatore; ++j) record.push_back(righe[j]);
      return record;
    }
    return {};
  }
  static std::vector<std::string> ConChiave(const std::vector<std::string>& righe, const std::string& chiave) {
    std::vector<std::string> trovate;
    for (const std::string& r : righe)
      if (r.rfind(chiave + "=", 0) == 0) trovate.push_back(r);
    return trovate;
  }
};

}  // namespace rovan::test
