// The extension of a file name, in the two forms the stored kinds of files use.
#pragma once

#include <string>

namespace rovan {

// The extension of file name nome with its dot, as written (".png"); "" when there is none.
std::string EstensioneConPunto(const std::string& nome);

// The same without the dot ("png"); "" when there is none.
std::string EstensioneSenzaPunto(const std::string& nome);

}  // namespace rovan
