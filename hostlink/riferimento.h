// Rif<T>: one reference to a reference-counted interface, given back (Release) when its holder goes.
//
// A host holds the plug-in's answers so. The plug-in holds so the objects it makes for the host, created with
// the one reference the host receives, until it hands that reference over (release()): a failure while an
// object is being filled then gives it back, and the object does not outlive the failed call.
// Not for the tree nodes, whose reference counting is fake and which live as long as their container's tree.
#pragma once

#include <memory>

#include "hostlink/ItfCommon.h"

namespace rovan {

struct Rilascia {
  void operator()(IUnknownRovan* p) const {
    if (p != nullptr) p->Release();
  }
};

template <typename Interfaccia>
using Rif = std::unique_ptr<Interfaccia, Rilascia>;

}  // namespace rovan
