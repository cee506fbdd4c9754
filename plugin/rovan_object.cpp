/*
 * Implements the IRovan methods of TRovanObject, each run through Protetto together with the value
 * it returns on failure. Most legacy operations show a message naming them obsolete and return a
 * fixed result. A few forward to the primary container when container mode is on, which asking for
 * "IRovan" switches on. Others open host dialogs and the editor, or set the created and
 * uiInitialised flags kept in ProcessState. CreateRovan2 and DestroyRovan flip the created flag,
 * so a repeated creation returns 0 and a destruction with nothing created returns 0.
 */
#include "plugin/rovan_object.h"

#include "hostlink/boundary.h"
#include "hostlink/gestionale.h"
#include "hostlink/host_link.h"
#include "hostlink/password.h"
#include "hostlink/process_state.h"
#include "platform/code_page.h"
#include "platform/ui_services.h"
#include "plugin/host_commands.h"
#include "plugin/library.h"
#include "plugin/rovan_container.h"
#include "plugin/rovan_event.h"
#include "storage/traduci_mdb.h"

namespace rovan {
namespace {

// An obsolete operation: the message box, then the fixed result.
int32_t Obsoleta(const char* testo, int32_t risultato) {
  return Protetto(testo, risultato, [&] {
    MostraMessaggio(testo);
    return risultato;
  });
}

// A forwarded operation: the primary container in container mode, the obsolete behaviour otherwise.
template <typename F>
int32_t Inoltra(const char* obsoleta, int32_t risultato, F&& call) {
  ProcessState& p = Processo();
  // Without container mode, the obsolete message and fixed result are used. In container mode with
  // no primary container, the answer is 0 whatever the fixed result.
  if (!p.containerMode) return Obsoleta(obsoleta, risultato);
  // The host always obtains a container first; without one there is nothing to call.
  if (p.primary == nullptr) return 0;
  return call(*p.primary);
}

}  // namespace

int CreateRovan2() {
  LogBracket log("createRovan2");
  ProcessState& p = Processo();
  // A second call changes nothing and returns 0.
  if (p.created) return 0;
  p.created = true;
  return 1;
}

int DestroyRovan() {
  LogBracket log("destroyRovan");
  // The editor is destroyed even when nothing was created.
  Ui().DestroyEditor();
  ProcessState& p = Processo();
  if (!p.created) return 0;
  Gestionale::Get().Scarica();
  RilasciaTraduttore();
  p.created = false;
  // Clearing uiInitialised makes the next ApriEditor set it again.
  p.uiInitialised = false;
  return 1;
}

void ApriEditor() {
  ProcessState& p = Processo();
  p.uiInitialised = true;  // the toolkit initialises itself on the first window it shows
  Ui().ShowEditor();
}

void ShowRovanLess() {
  LogBracket log("showRovanLess");
  ApriEditor();
}

int32_t ROVAN_STDCALL TRovanObject::createRovan(void*) {
  return Protetto("createRovan", 0, [] {
    // Returns 1 only on the call that actually sets the created flag.
    if (Processo().created) return 0;
    CreateRovan2();
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanObject::createRovan2() { return Protetto("createRovan2", 0, [] { return CreateRovan2(); }); }

int32_t ROVAN_STDCALL TRovanObject::apriListino(const char* nome) {
  return Protetto("apriListino", 0, [&] {
    ProcessState& p = Processo();
    if (!p.containerMode) return Obsoleta("apriListinoString Obsoleta", 0);
    // The same treatment as a price list named by the host's variables: the engine opens this text as is.
    p.listinoAperto = DecodificaConnessione(AnsiToUtf8(Testo(nome)));
    if (p.primary == nullptr) return 0;
    // The container's apriListino takes a mutable char*, so the ANSI text is copied into a local
    // string first.
    std::string testo(Testo(nome));
    return p.primary->apriListino(testo.data()) > 0 ? 1 : 0;
  });
}

int32_t ROVAN_STDCALL TRovanObject::showRovanLess() {
  return Protetto("showRovanLess", 0, [] {
    ShowRovanLess();
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanObject::destroyRovan() { return Protetto("destroyRovan", 0, [] { return DestroyRovan(); }); }

int32_t ROVAN_STDCALL TRovanObject::getCompostoDB(const char*, const char*) {
  return Obsoleta("getCompostoDB Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::findCmpName(const char*) { return Obsoleta("findCmpName Obsoleta", 0); }

int32_t ROVAN_STDCALL TRovanObject::queryListino(const char*, const char*, const char*, char*) {
  return Obsoleta("queryListino Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::showCdc() {
  return Protetto("showCdc", 0, [] {
    HostLink::Get().Command(comandi::kApriDialogoComposto);
    ApriEditor();
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanObject::showCpreconf(int32_t prec) {
  return Protetto("showCpreconf", 0, [&] {
    // A nonzero prec opens the preconfigured dialog, and 0 opens the component dialog.
    HostLink::Get().Command(prec != 0 ? comandi::kApriDialogoPreconfigurato : comandi::kApriDialogoComponente);
    ApriEditor();
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanObject::getImmagineDB(char* pCod, char* path) {
  return Protetto("getImmagineDB", 0, [&] {
    return Inoltra("getImmagineDB Obsoleta", 0,
                   [&](TRovanContainer& c) { return c.getImmagineDB(0, pCod, path, 0, 0); });
  });
}

int32_t ROVAN_STDCALL TRovanObject::getAzioni(char* szCod, char*, char* szRet) {
  return Protetto("getAzioni", 0, [&] {
    return Inoltra("TRovanObject.getAzioni Obsoleta", 0,
                   [&](TRovanContainer& c) { return c.getAzioni(szCod, szRet); });
  });
}

// Unlike most obsolete operations, this one and creaCompostoRovan report 1.
int32_t ROVAN_STDCALL TRovanObject::ImportaDati(char*) { return Obsoleta("TRovanObject.ImportaDati Obsoleta", 1); }

int32_t ROVAN_STDCALL TRovanObject::getImmagineDB_bmp(char* cod, char* path, int32_t W, int32_t H) {
  return Protetto("getImmagineDB_bmp", 0, [&] {
    return Inoltra("TRovanObject.getImmagineDB_bmp Obsoleta", 0,
                   [&](TRovanContainer& c) { return c.getImmagineDB(1, cod, path, W, H); });
  });
}

int32_t ROVAN_STDCALL TRovanObject::CaricaKalvorMsg(const char* nome_file) {
  return Protetto("CaricaKalvorMsg", 1, [&] {
    // The messages are loaded only when the host exposes IDMessage; the result is 1 either way.
    if (IDMessage* messages = HostLink::Get().messages()) messages->CaricaMessaggi(Testo(nome_file));
    return 1;
  });
}

int32_t ROVAN_STDCALL TRovanObject::creaCompostoRovan(char*, char*, char*, char*, char*, char*, char*) {
  return Obsoleta("creaCompostoRovan Obsoleta", 1);
}

int32_t ROVAN_STDCALL TRovanObject::eliminaCompostoRovan(char*, char*) {
  return Obsoleta("eliminaCompostoRovan Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::getSchedaTecnica(const char*, char*) {
  return Obsoleta("TRovanObject.getSchedaTecnica Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::getFoto(const char*, char*) { return Obsoleta("getFoto Obsoleta", 0); }

int32_t ROVAN_STDCALL TRovanObject::impostaFiltroRovan(char*, char*) {
  return Obsoleta("impostaFiltroRovan Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::creaCompostoRovanFiltro(char*, char*, char*, char*, char*, char*, char*,
                                                            char*) {
  return Obsoleta("creaCompostoRovanFiltro Obsoleta", 0);
}

int32_t ROVAN_STDCALL TRovanObject::RiempiRicercaK4(const char* nome) {
  return Protetto("RiempiRicercaK4", 0, [&] {
    // Raises event 2 with the name converted to UTF-8 (Notifica converts it back to ANSI for the
    // sink), then always answers 0.
    RovanEvent().Notifica(2, AnsiToUtf8(Testo(nome)));
    return 0;
  });
}

int32_t ROVAN_STDCALL TRovanObject::getOggetto(char* codice, char* nome_oggetto, char* path_oggetto) {
  return Protetto("getOggetto", 0, [&] {
    return Inoltra("getOggetto Obsoleta", 0,
                   [&](TRovanContainer& c) { return c.getOggetto(codice, nome_oggetto, path_oggetto); });
  });
}

int32_t ROVAN_STDCALL TRovanObject::AggiungiConnessioneFendrix(char* connessione) {
  return Protetto("AggiungiConnessioneFendrix", 1,
                  [&] { return rovan::AggiungiConnessioneFendrix(AnsiToUtf8(Testo(connessione))); });
}

}  // namespace rovan
