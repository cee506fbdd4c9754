// The web price list: the client of the service that publishes it, and its local cache.
//
// The service (SOAP 1.1, document style, soap_envelope.h) reports the price list's version, its tab tree as
// one XML text per language and which files an item has; the item files come by plain HTTP from the
// repository address. Everything fetched is kept in the data module's cache folder (m_WebCacheLocale, one
// per host collection), which is emptied whenever the service's version differs from the cache's:
//
//   entry          content
//   WebRovan.ini   [init] IdVersione=<the service version the cache belongs to>; missing counts as 0
//   TreeWeb.txt    the tab-tree text as last downloaded, UTF-8
//   cmp/<code>.bin one item's definition text
//   img/<code>.bin one item's picture
//
// For example, after the tree and item "A-1" were fetched at version 3: WebRovan.ini holds
// "[init]\r\nIdVersione=3\r\n", and TreeWeb.txt and cmp/A-1.bin are there. A code becomes a file name
// through SafeFileName, so it stays inside its folder. A file enters the cache only whole: a download cut
// short or answered with an error leaves nothing that a later fetch would serve.
//
// Service errors are ErroreWeb (errore_web.h). Thread rule: the host's user-interface thread; the host
// waits while the service answers, at most the timeouts of http_client.h.
#pragma once

#include <optional>
#include <string>

#include "storage/dm_main.h"
#include "web/soap_envelope.h"

namespace rovan {

// The SOAP proxy of the service at one address.
class WebRovanServiceSoap {
 public:
  explicit WebRovanServiceSoap(std::string indirizzo) : m_Indirizzo(std::move(indirizzo)) {}

  // The price list's current version.
  int GetIdVersione() const;
  // The tab-tree text in the language at position id (0: the base language).
  std::string GetTreeLingua(int id) const;
  // Which files item cod has: bit 0 (1) a picture, bit 1 (2) a definition.
  int GetFilesComposto2(const std::string& cod) const;

  const std::string& indirizzo() const { return m_Indirizzo; }

 private:
  // The result text of an operation; ErroreWeb on any failure.
  std::string Chiama(const std::string& operazione, const ParametriSoap& parametri) const;
  std::string m_Indirizzo;  // the service URL
};

// The proxy bound to address, or to the default endpoint kServizioPredefinito when it is empty.
inline constexpr const char* kServizioPredefinito = "http://localhost/WebRovan.asmx";
WebRovanServiceSoap GetWebRovanServiceSoap(const std::string& indirizzo);

// True at once for a price list that is not web (versione untouched). Otherwise versione := the service's
// version, and whether the cache belongs to it. Throws ErroreWeb when the service fails.
bool VersioneWebAllineata(TDMMain& dm, int& versione);
// For a web price list whose cache does not belong to the service's version: removes the cached tree and
// item files, then stamps the cache with the service's version. Throws ErroreWeb when the service fails.
void AllineaCacheWeb(TDMMain& dm);
// The tab-tree text of a web price list (nothing for another kind): the cached one when there is one;
// otherwise downloaded in the host's active language, then cached when it is well-formed XML. A failure
// shows "Listino, errore in connessione web. " + its text and is raised again (ErroreWeb).
void ScaricaAlberoWeb(TDMMain& dm, std::string& testo);
// The bytes of an item's file (tipo 1 its picture, any other its definition) from the cache, fetching
// them into the cache when missing; nullopt when the service says the item has no such file or the
// download fails. Throws ErroreWeb when the service fails.
std::optional<std::string> FileWeb(int tipo, TDMMain& dm, const std::string& codice);
// FileWeb copied to destinazione; false for a price list that is not web or when there is no file.
bool PrelevaFileWeb(int tipo, TDMMain& dm, const std::string& codice, const std::string& destinazione);
// GET url into file (replaced only by a whole answer); any error is swallowed. Whether file exists
// afterwards.
bool ScaricaUrlSuFile(const std::string& url, const std::string& file);

// The cache's files, for tests and tools: cache folder + name.
std::string FileCacheWeb(const TDMMain& dm, const std::string& nome);
// The cache file of an item's picture (tipo 1) or definition (any other).
std::string FileCacheComposto(const TDMMain& dm, int tipo, const std::string& codice);

}  // namespace rovan
