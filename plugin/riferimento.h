// Riferimento<T>: one reference to a reference-counted object, given back (Release) when it goes out of
// scope.
//
// The objects handed to the host are created with the one reference the host receives. Until that reference
// is handed over (release()), a failure while the object is being filled gives it back, so the object does
// not outlive the failed call.
#pragma once

#include <memory>

#include "plugin/ItfCommon.h"

namespace rovan {

struct RilasciaRiferimento {
  void operator()(IUnknownRovan* itf) const { itf->Release(); }
};

template <typename T>
using Riferimento = std::unique_ptr<T, RilasciaRiferimento>;

}  // namespace rovan
