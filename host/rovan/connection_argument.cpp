/*
 * Example: "list.db" becomes "provider=sqlite;Database=list.db", while "a=b" passes unchanged.
 */
#include "host/rovan/connection_argument.h"

namespace rovan::cli {

std::string Connessione(const std::string& argomento) {
  if (argomento.find('=') != std::string::npos || argomento.starts_with("http:") || argomento.starts_with("https:"))
    return argomento;
  return "provider=sqlite;Database=" + argomento;
}

}  // namespace rovan::cli
