/*
 * Runs the web price list's client side. Calls to the SOAP service go through Chiama, which wraps,
 * posts and unwraps each operation. The local cache is a folder holding a version file, the tree,
 * and item files under "img" and "cmp". AllineaCacheWeb compares the cached version with the
 * service's and empties the cache on a mismatch, so it should run before the tree or items are
 * read. ScaricaAlberoWeb and FileWeb then answer from the cache first and fill it from the service
 * or the repository only on a miss.
 */
#include "web/web_rovan.h"

#include <pugixml.hpp>

#include <filesystem>

#include "hostlink/host_link.h"
#include "hostlink/reporting.h"
#include "pictures/file_bytes.h"
#include "platform/atomic_file.h"
#include "platform/profile_file.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "web/errore_web.h"
#include "web/http_client.h"

namespace rovan {
namespace {

constexpr const char* kFileVersione = "WebRovan.ini";
constexpr const char* kFileAlbero = "TreeWeb.txt";

int Intero(const std::string& testo) {
  int n = 0;
  // A result that is not a whole number is reported as an invalid answer rather than read as 0.
  if (!TryParseInt(testo, n)) throw ErroreWeb("risposta del servizio web non valida: '" + testo + "' non è un numero");
  return n;
}

WebRovanServiceSoap Servizio(const TDMMain& dm) { return GetWebRovanServiceSoap(dm.m_ConnessioneWeb); }

// The folder of an item's files: "img" for pictures, "cmp" for definitions (lower case, as created).
const char* Cartella(int tipo) { return tipo == 1 ? "img" : "cmp"; }

}  // namespace

std::string WebRovanServiceSoap::Chiama(const std::string& operazione, const ParametriSoap& parametri) const {
  return LeggiRisultato(PostaSoap(m_Indirizzo, AzioneSoap(operazione), BustaRichiesta(operazione, parametri)), operazione);
}

int WebRovanServiceSoap::GetIdVersione() const { return Intero(Chiama("GetIdVersione", {})); }

std::string WebRovanServiceSoap::GetTreeLingua(int id) const { return Chiama("GetTreeLingua", {{"id", std::to_string(id)}}); }

int WebRovanServiceSoap::GetFilesComposto2(const std::string& cod) const {
  return Intero(Chiama("GetFilesComposto2", {{"cod", cod}}));
}

WebRovanServiceSoap GetWebRovanServiceSoap(const std::string& indirizzo) {
  // An empty connection address falls back to kServizioPredefinito.
  return WebRovanServiceSoap(indirizzo.empty() ? kServizioPredefinito : indirizzo);
}

std::string FileCacheWeb(const TDMMain& dm, const std::string& nome) { return dm.m_WebCacheLocale + nome; }

std::string FileCacheComposto(const TDMMain& dm, int tipo, const std::string& codice) {
  // SafeFileName turns the code into one file name, keeping the file directly inside "img" or
  // "cmp".
  return dm.m_WebCacheLocale + Cartella(tipo) + kPathDelim + SafeFileName(codice) + ".bin";
}

bool VersioneWebAllineata(TDMMain& dm, int& versione) {
  if (dm.GetTipoListino() != TL_WEB) return true;
  // A cache without its version file reads as version 0.
  const int locale = ProfileFile(FileCacheWeb(dm, kFileVersione)).ReadInteger("init", "IdVersione", 0);
  versione = Servizio(dm).GetIdVersione();
  return versione == locale;
}

void AllineaCacheWeb(TDMMain& dm) {
  int versione = 0;
  // An aligned cache is left untouched, and a failed version request throws out of here before any
  // file is removed.
  if (VersioneWebAllineata(dm, versione)) return;
  std::error_code ignorato;
  for (const char* cartella : {"cmp", "img"}) {
    // The error code makes a missing folder iterate as empty instead of throwing.
    for (const auto& voce : std::filesystem::directory_iterator(dm.m_WebCacheLocale + cartella, ignorato))
      if (voce.path().extension() == ".bin") std::filesystem::remove(voce.path(), ignorato);
  }
  std::filesystem::remove(FileCacheWeb(dm, kFileAlbero), ignorato);
  // The new version is written only after the deletions, so a mismatch is always followed by an
  // emptied cache.
  if (!ProfileFile(FileCacheWeb(dm, kFileVersione)).WriteInteger("init", "IdVersione", versione))
    throw ErroreWeb("Impossibile scrivere il file " + FileCacheWeb(dm, kFileVersione));
}

void ScaricaAlberoWeb(TDMMain& dm, std::string& testo) {
  if (dm.GetTipoListino() != TL_WEB) return;
  const std::string file = FileCacheWeb(dm, kFileAlbero);
  // A cached tree is returned with no request at all.
  if (std::optional<std::string> cache = ReadFileBytes(file)) {
    testo = std::move(*cache);
    return;
  }
  try {
    // The languages are updated and set from the host first, so GetIdLingua gives the language the
    // tree is asked in.
    dm.lingue().Update(dm.GetVersioneTabelle(), nullptr, true);
    dm.lingue().SettaLinguaDaKalvor();
    HostLink::Get().StatusText("LogOnSplash Rovan ListinoWeb : Download tree");
    std::string albero = Servizio(dm).GetTreeLingua(dm.GetIdLingua());
    // A text that is not XML would be served from the cache until the version changes: it is refused now.
    pugi::xml_document prova;
    if (!prova.load_buffer(albero.data(), albero.size(), pugi::parse_minimal, pugi::encoding_utf8))
      throw ErroreWeb("l'albero del listino non è un testo XML valido");
    if (std::error_code e = WriteFileAtomically(file, albero, Durata::Sostituibile))
      ScriviLog("ScaricaAlberoWeb: " + file + " non scritto: " + e.message());
    testo = std::move(albero);
  } catch (const std::exception& e) {
    MostraMessaggio("Listino, errore in connessione web. " + std::string(e.what()));
    throw ErroreWeb(e.what());
  }
}

std::optional<std::string> FileWeb(int tipo, TDMMain& dm, const std::string& codice) {
  if (dm.GetTipoListino() != TL_WEB) return std::nullopt;
  const std::string file = FileCacheComposto(dm, tipo, codice);
  // A cached file answers before the flags request, so a cached item never reaches the service.
  if (std::optional<std::string> cache = ReadFileBytes(file)) return cache;
  const int flag = Servizio(dm).GetFilesComposto2(codice);
  // Bit 1 marks a picture (tipo 1) and bit 2 a definition: flag 1 allows only pictures, 3 allows
  // both.
  if ((flag & (tipo == 1 ? 1 : 2)) == 0) return std::nullopt;
  const std::string cartella = tipo == 1 ? "Img" : "Cmp";
  // For code "a b" and tipo 2, version 2 asks "<repository>?Cmp=a%20b", and version 1 asks
  // "<repository>/Cmp/a%20b.bin".
  const std::string url = dm.m_WebVersione == 2
                              ? dm.m_WebRepository + "?" + cartella + "=" + CodificaPerUrl(codice)
                              : dm.m_WebRepository + "/" + cartella + "/" + CodificaPerUrl(codice) + ".bin";
  // The downloaded bytes are read back from the cache file they were written to.
  if (!ScaricaUrlSuFile(url, file)) return std::nullopt;
  return ReadFileBytes(file);
}

bool PrelevaFileWeb(int tipo, TDMMain& dm, const std::string& codice, const std::string& destinazione) {
  const std::optional<std::string> byte = FileWeb(tipo, dm, codice);
  // WriteFileAtomically returns an error code that is empty on success, so true needs both the
  // bytes and the write.
  return byte && !WriteFileAtomically(destinazione, *byte, Durata::Sostituibile);
}

bool ScaricaUrlSuFile(const std::string& url, const std::string& file) {
  try {
    if (std::error_code e = WriteFileAtomically(file, ScaricaHttp(url), Durata::Sostituibile))
      ScriviLog("ScaricaUrlSuFile: " + file + " non scritto: " + e.message());
  } catch (const ErroreWeb& e) {
    ScriviLog("ScaricaUrlSuFile: " + std::string(e.what()));
  }
  std::error_code ignorato;
  // Download and write failures are only logged, so whether the cache file exists decides the
  // result.
  return std::filesystem::exists(file, ignorato);
}

}  // namespace rovan
