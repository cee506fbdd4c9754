/* A host written in C that ends without unloading the plug-in, as most hosts do: the process must end with
 * the status the host gives. The first argument says how far the host goes and how it ends:
 *   load    loads the plug-in and returns from main;
 *   return  takes "IRovan" (container mode), a container, opens the price list given as the second argument,
 *           fetches a definition, keeps the container, a code list and an event sink, and returns from main;
 *   exit    the same, ending with exit().
 * What the host keeps lives in its globals, as a host keeps its plug-in's objects until it ends. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/plugin/c_host.h"

typedef void (*ImpostaSink)(void*, void*);

/* An event sink with its own counted references (slots 0 to 3: QueryInterface, AddRef, Release, OnNotifica). */
static int32_t SinkQueryInterface(void* self, const void* iid, void** obj) {
  (void)self;
  (void)iid;
  *obj = 0;
  return (int32_t)0x80004002; /* E_NOINTERFACE */
}
static int32_t sink_refs = 1;
static int32_t SinkAddRef(void* self) {
  (void)self;
  return ++sink_refs;
}
static int32_t SinkRelease(void* self) {
  (void)self;
  return --sink_refs;
}
static void SinkOnNotifica(void* self, int32_t tipo, const char* msg) {
  (void)self;
  (void)tipo;
  (void)msg;
}
static void* sink_slots[] = {(void*)SinkQueryInterface, (void*)SinkAddRef, (void*)SinkRelease,
                             (void*)SinkOnNotifica};
static void* sink = sink_slots;

static void* plugin, *rovan, *contenitore, *codici;

/* Takes container mode, a container, the price list, its tree and the codes of its first leaf. */
static void Naviga(GetInstance get, const char* listino) {
  void* eventi = 0;
  CHECK(get("IRovanEvent", &eventi) == 0);
  if (eventi) ((ImpostaSink)Slot(eventi, 3))(eventi, &sink);
  contenitore = Contenitore(get, "IRovan", &rovan);
  if (!contenitore) return;
  char connessione[1024];
  snprintf(connessione, sizeof connessione, "provider=sqlite;Database=%s", listino);
  CHECK(((InteroT)Slot(rovan, 5))(rovan, connessione) == 0); /* apriListino */
  void* radice = ((Oggetto)Slot(contenitore, 3))(contenitore); /* GetRovanTree */
  CHECK(radice != 0);
  if (!radice) return;
  int32_t padre = -1;
  void* nodo = PrimaFoglia(((OggettoI)Slot(radice, 7))(radice, 0), &padre);
  codici = ((OggettoII)Slot(contenitore, 4))(contenitore, padre, ((Intero)Slot(nodo, 3))(nodo));
  CHECK(codici != 0 && ((Intero)Slot(codici, 5))(codici) > 0);
  if (codici) ControllaDefinizione(contenitore, ((TestoI)Slot(codici, 3))(codici, 0));
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* modo = argv[1];
  GetInstance get = CaricaPlugin(&plugin);
  if (!get) return CHECK_SUMMARY();
  if (strcmp(modo, "load") == 0) return CHECK_SUMMARY();
  if (argc != 3) return 2;
  Naviga(get, argv[2]);
  if (strcmp(modo, "exit") == 0) exit(CHECK_SUMMARY());
  return CHECK_SUMMARY();
}
