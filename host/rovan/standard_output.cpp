#include "host/rovan/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rovan::cli {

std::string ErroreUscitaStandard() {
  errno = 0;
  const bool vuotato = std::fflush(stdout) == 0;
  const int errore = errno;
  if (vuotato && std::ferror(stdout) == 0) return {};
  // A write that failed earlier (its data dropped) leaves only the error flag.
  return errore != 0 ? std::strerror(errore) : "write error";
}

}  // namespace rovan::cli
