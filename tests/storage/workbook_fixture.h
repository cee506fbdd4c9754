// Workbooks written for a test by tests/storage/write_workbook.py (python3-openpyxl and python3-xlwt):
// sheets of rows of texts, where "" leaves a cell empty and "=N" is the number N.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace rovan::test {

using RigheFoglio = std::vector<std::vector<std::string>>;
using FogliCartella = std::vector<std::pair<std::string, RigheFoglio>>;

struct SpecCartella {
  FogliCartella fogli;
  std::vector<std::pair<std::string, std::string>> parti;  // .xlsx parts replaced
  std::pair<uint32_t, uint16_t> dimensioneXls{0, 0};       // .xls: declared rows and columns, when not 0
};

// Writes the workbook file (its format by its extension, ".xls" or ".xlsx") and returns its name.
inline std::string ScriviCartella(const std::string& file, const SpecCartella& spec) {
  nlohmann::json j;
  j["sheets"] = nlohmann::json::array();
  for (const auto& [nome, righe] : spec.fogli) j["sheets"].push_back({nome, righe});
  j["parts"] = nlohmann::json::object();
  for (const auto& [parte, testo] : spec.parti) j["parts"][parte] = testo;
  if (spec.dimensioneXls.first != 0) j["xls_dimension"] = {spec.dimensioneXls.first, spec.dimensioneXls.second};
  const std::string specFile = file + ".json";
  std::ofstream(specFile) << j.dump();
  const bool xlsx = file.size() > 5 && file.substr(file.size() - 5) == ".xlsx";
  const std::string comando = std::string(ROVAN_WORKBOOK_PYTHON) + " " + ROVAN_WRITE_WORKBOOK + " " +
                              (xlsx ? "xlsx" : "xls") + " '" + file + "' '" + specFile + "'";
  EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
  return file;
}

inline std::string ScriviCartella(const std::string& file, const FogliCartella& fogli) {
  return ScriviCartella(file, SpecCartella{fogli, {}, {0, 0}});
}

// The first n bytes of a file, written to another.
inline std::string Troncato(const std::string& da, const std::string& a, size_t n) {
  std::ifstream in(da, std::ios::binary);
  std::string dati(n, '\0');
  in.read(dati.data(), static_cast<std::streamsize>(n));
  dati.resize(static_cast<size_t>(in.gcount()));
  std::ofstream(a, std::ios::binary) << dati;
  return a;
}

}  // namespace rovan::test
