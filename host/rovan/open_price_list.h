// Opening the price list a command names, with a failure that says which one and why.
#pragma once

#include <memory>
#include <string>

#include "storage/dm_main.h"

namespace rovan::cli {

// How messages name a price-list argument: the file as given, or the connection string with its passwords
// hidden.
std::string NomeListino(const std::string& argomento);

// The price list of the argument (see Connessione), connected, its options read. Nothing is created.
// Throws std::runtime_error "NAME: cause" when it cannot be opened: "no such file", "not a price list:
// table opzioni missing", or the driver's own text, passwords hidden.
std::unique_ptr<TDMMain> ApriListino(const std::string& argomento);

}  // namespace rovan::cli
