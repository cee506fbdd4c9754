/* A host written in C, compiled against the installed headers only (their folder from pkg-config): it
 * loads the installed plug-in, takes "IRovan" in container mode, opens the SQLite price list given and
 * counts the top tabs of its tree, every call by slot number. Usage: c_host PLUGIN PRICE_LIST; exit
 * status 0 when the tree has at least one tab. */
#include <ItfCommon.h>
#include <dlfcn.h>
#include <stdio.h>

typedef int32_t(ROVAN_STDCALL* Intero)(void*);
typedef int32_t(ROVAN_STDCALL* InteroT)(void*, const char*);
typedef void*(ROVAN_STDCALL* Oggetto)(void*);

static void* slot(void* obj, int n) { return (*(void***)obj)[n]; }

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: c_host PLUGIN PRICE_LIST\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "c_host: %s\n", dlerror());
    return 1;
  }
  RovanGetInstanceByName get = (RovanGetInstanceByName)dlsym(lib, "get_InstanceByName");
  void* rovan = 0;
  void* container = 0;
  if (!get || get("IRovan", &rovan) != 0 || !rovan || ((Intero)slot(rovan, 37))(rovan) != 13 ||
      ((Intero)slot(rovan, 4))(rovan) != 1 || get("IRovanContainer.7", &container) != 0 || !container) {
    fprintf(stderr, "c_host: no container\n");
    return 1;
  }
  char connection[4096];
  snprintf(connection, sizeof connection, "provider=sqlite;Database=%s", argv[2]);
  ((InteroT)slot(rovan, 5))(rovan, connection);                /* apriListino */
  void* tree = ((Oggetto)slot(container, 3))(container);       /* GetRovanTree */
  int tabs = tree ? ((Intero)slot(tree, 6))(tree) : 0;         /* GetNumFigli */
  printf("%d top tabs\n", tabs);
  if (tree) ((Intero)slot(tree, 2))(tree);                     /* Release */
  ((Intero)slot(container, 2))(container);
  ((Intero)slot(rovan, 2))(rovan);
  dlclose(lib);
  return tabs > 0 ? 0 : 1;
}
