/*
 * Extracts a file name's extension through std::filesystem::path, with its dot or without it.
 */
#include "platform/file_extension.h"

#include <filesystem>

namespace rovan {

std::string EstensioneConPunto(const std::string& nome) { return std::filesystem::path(nome).extension().string(); }

std::string EstensioneSenzaPunto(const std::string& nome) {
  std::string ext = EstensioneConPunto(nome);
  // A non-empty extension() always begins with the dot, so substr(1) drops exactly that.
  return ext.empty() ? ext : ext.substr(1);
}

}  // namespace rovan
