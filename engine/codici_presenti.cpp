/*
 * Builds the hash set of views over the appended codes, once appending ends.
 */
#include "engine/codici_presenti.h"

namespace rovan {

void TCodiciPresenti::Prepara() {
  insieme_.clear();
  insieme_.reserve(testi_.Count());
  for (size_t i = 0; i < testi_.Count(); ++i) insieme_.insert(testi_.Testo(i));
}

}  // namespace rovan
