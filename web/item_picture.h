// An item's picture from a price list of any kind: stored in the database, or fetched through the web
// price list's cache.
#pragma once

#include <memory>
#include <string>

#include "pictures/ImageDB.h"
#include "storage/dm_main.h"

namespace rovan {

// A new picture owned by the caller, or null when the item has none. A web price list's service errors
// raise ErroreWeb; a database's errors give null (GetImageDB).
std::unique_ptr<TImageDB> ImmagineComposto(TDMMain& dm, const std::string& codice);

}  // namespace rovan
