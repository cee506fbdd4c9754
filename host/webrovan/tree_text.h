// The tab-tree text a web price list's service gives (read back by the engine's XML restore): the tree
// the database restore built, one "Linguetta" per tab and one "Composto" per code.
//
// A primary tab lists all its codes in its own order, then its secondary tabs; a secondary tab lists its
// child tabs, or its codes when it has none (the only place the restore reads them). Descriptions are those
// of language position lingua (1 to 10) where a translation exists, else the base ones; 0 is the base
// language. A code's filter travels whole in "Fi".
#pragma once

#include <string>

#include "engine/gestore.h"

namespace rovan::webrovan {

std::string TestoAlbero(const TGestore& gestore, int lingua);

}  // namespace rovan::webrovan
