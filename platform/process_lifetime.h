// Values that live as long as the process, and whether the process is ending.
//
// When a process ends (exit() or a return from main) the C library first runs the exit handlers, the
// destructors of function-local statics among them, and only then the finalisers of the shared libraries
// still loaded. A plug-in that the host never unloads therefore runs its unload hook after every static
// has been destroyed, and after the host's own exit handlers have torn down whatever the host gave it.
// Hence two tools:
//  - PerProcess<T> holds process-wide state that exit never destroys, so code that runs late in the end
//    of the process (the unload hook, a host releasing an object from its own exit handlers) still finds
//    it; its memory stays reachable, so leak checkers do not report it;
//  - ProcessEnding() tells an unload hook that the process is ending, so that it leaves everything as it
//    is instead of releasing objects that may already be gone.
//
// Thread rule: PerProcess is built on first use like any function-local static; ProcessEnding() is read
// and written on the thread that ends the process.
#pragma once

#include <new>
#include <utility>

namespace rovan {

// A T built in place and never destroyed. Use it as a function-local static:
//   static PerProcess<T> value;
//   return *value;
// Whoever owns the state empties it (releasing what it holds) when it must be given back before the
// process ends, such as when a library holding it is unloaded.
template <typename T>
class PerProcess {
 public:
  template <typename... Args>
  explicit PerProcess(Args&&... args) {
    new (storage_) T(std::forward<Args>(args)...);
  }
  PerProcess(const PerProcess&) = delete;
  PerProcess& operator=(const PerProcess&) = delete;

  T& operator*() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  T* operator->() { return &**this; }

 private:
  alignas(T) unsigned char storage_[sizeof(T)];
};

// Starts watching for the end of the process; idempotent. From then on ProcessEnding() turns true when
// the exit handlers run. The watch belongs to the core library, so it also turns true when the core
// library itself is unloaded, after every library that uses it.
void WatchProcessEnd();
bool ProcessEnding();

}  // namespace rovan
