// A host written in C++ against the installed ItfRovan.h: loads the plug-in the package names, opens the
// SQLite price list given in container mode and counts the top tabs of its tree. Usage: cxx_host PRICE_LIST; exit status 0 when
// the tree has at least one tab.
#include <ItfRovan.h>
#include <dlfcn.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* lib = dlopen(ROVAN_PLUGIN, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "cxx_host: %s\n", dlerror());
    return 1;
  }
  auto get = reinterpret_cast<rovan::TGetInstanceByName>(dlsym(lib, "get_InstanceByName"));
  void* obj = nullptr;
  if (!get || get("IRovan", &obj) != 0 || !obj) return 1;
  auto* rovan = static_cast<rovan::IRovan*>(obj);
  int status = 1;
  void* container = nullptr;
  std::string connection = std::string("provider=sqlite;Database=") + argv[1];
  if (rovan->VersionId() == 13 && rovan->createRovan2() == 1 && get("IRovanContainer.7", &container) == 0 &&
      container) {
    rovan->apriListino(connection.c_str());
    auto* c = static_cast<rovan::IRovanContainer*>(container);
    if (auto* tree = static_cast<rovan::IRovanTree*>(c->GetRovanTree())) {
      int tabs = tree->GetNumFigli();
      std::printf("%d top tabs\n", tabs);
      if (tabs > 0) status = 0;
      tree->Release();
    }
    c->Release();
  }
  rovan->Release();
  dlclose(lib);
  return status;
}
