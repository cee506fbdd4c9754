/*
 * Holds the registry of every command, built on the first call and returned by reference. Its
 * order is the order of the usage text.
 */
#include "host/rovan/commands.h"

namespace rovan::cli {

const std::vector<Comando>& Comandi() {
  static const std::vector<Comando> comandi = {
      kComandoCopy,
      kComandoCreate,
      kComandoExport,
      kComandoFind,
      kComandoImport,
      kComandoImportLegacy,
      kComandoImportGenerics,
      kComandoImportXls,
      kComandoInfo,
      kComandoJson,
      kComandoPicture,
      kComandoSample,
      kComandoTree,
      kComandoUpgrade,
  };
  return comandi;
}

}  // namespace rovan::cli
