// The web price list's client and cache against the publishing service and against broken servers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "hostlink/settings.h"
#include "platform/profile_file.h"
#include "storage/item_script.h"
#include "tests/platform/temp_folder.h"
#include "tests/web/web_fixture.h"
#include "web/errore_web.h"
#include "web/http_client.h"
#include "web/soap_envelope.h"
#include "web/web_rovan.h"

namespace rovan::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCodice = "CU-BAS-045-000000";  // an item of the sample price list

// Every file under a folder, as paths relative to it.
std::vector<std::string> File(const std::string& cartella) {
  // Paths come out relative to the folder and with the host's separator, so "cmp/X.bin" below is
  // compared as written.
  std::vector<std::string> f;
  for (const auto& v : fs::recursive_directory_iterator(cartella))
    if (v.is_regular_file()) f.push_back(fs::relative(v.path(), cartella).string());
  // The directory walk has no set order; sorting lets the tests compare against a sorted literal
  // list.
  std::sort(f.begin(), f.end());
  return f;
}

TEST(SoapEnvelopeTest, ResultsFaultsAndTextsThatAreNotAnswers) {
  // The result text holds characters XML must escape; building the envelope escapes them and
  // reading it back restores them unchanged.
  EXPECT_EQ(LeggiRisultato(BustaRisposta("GetTreeLingua", "<Albero a=\"&\"/>"), "GetTreeLingua"), "<Albero a=\"&\"/>");
  // The parameter value goes through the same escaping in a request, and LeggiRichiesta gives it
  // back as it was.
  const std::optional<RichiestaSoap> r = LeggiRichiesta(BustaRichiesta("GetFilesComposto2", {{"cod", "A<&>\"1"}}));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->operazione, "GetFilesComposto2");
  EXPECT_EQ(r->Parametro("cod"), "A<&>\"1");
  EXPECT_FALSE(r->Parametro("id"));
  // The action is the namespace followed by the operation's name, wrapped in double quotes.
  EXPECT_EQ(AzioneSoap("GetIdVersione"), std::string("\"") + kNamespaceWebRovan + "GetIdVersione\"");

  struct Caso {
    std::string corpo, errore;
  };
  // Every case is read as an answer to GetIdVersione. Only the fault gives its own text; the
  // others end in the invalid-answer error: a text that fails to parse (empty, cut short), or
  // whose root is not an Envelope (HTML, a DOCTYPE document), or that answers another operation.
  const Caso casi[] = {
      {BustaFault(false, "listino chiuso"), "listino chiuso"},
      {BustaRisposta("GetTree", "x"), "risposta del servizio web non valida"},  // another operation's answer
      {"", "risposta del servizio web non valida"},
      {"<html><body>502 Bad Gateway</body></html>", "risposta del servizio web non valida"},
      {"<soap:Envelope xmlns:soap=\"s\"><soap:Body><GetIdVersioneResponse><GetIdVersioneResult>1",
       "risposta del servizio web non valida"},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", "risposta del servizio web non valida"},
  };
  for (const Caso& c : casi) {
    try {
      // Reaching the next line means LeggiRisultato returned instead of throwing, which is a
      // failure for every case.
      LeggiRisultato(c.corpo, "GetIdVersione");
      ADD_FAILURE() << c.corpo;
    } catch (const ErroreWeb& e) {
      EXPECT_EQ(e.what(), c.errore) << c.corpo;
    }
  }
  // A root that is not an Envelope has no Body, so no operation is found.
  EXPECT_FALSE(LeggiRichiesta("<a/>"));
  EXPECT_FALSE(LeggiRichiesta("not xml"));
}

TEST_F(WebTest, ACacheWithoutItsVersionFileCountsAsVersionZero) {
  const std::string file = Campione();
  std::unique_ptr<TDMMain> dm;
  {
    // A service publishing version 0, the value VersioneWebAllineata assumes when the cache has no
    // WebRovan.ini.
    ServizioInProcesso servizio(file, 0);
    dm = ListinoWeb(servizio.url());
    // A bare address with no "/WebRovan.asmx" gives a version 2 price list.
    EXPECT_EQ(dm->m_WebVersione, 2);
    WriteFile(dm->m_WebCacheLocale + "cmp/X.bin", "kept");
    int versione = -1;
    // No version file reads as 0, which equals the service's 0, so the cache counts as aligned.
    EXPECT_TRUE(VersioneWebAllineata(*dm, versione));
    EXPECT_EQ(versione, 0);
    // Aligned caches are left alone: AllineaCacheWeb returns before deleting anything, so the file
    // just written stays.
    AllineaCacheWeb(*dm);
    EXPECT_TRUE(fs::exists(dm->m_WebCacheLocale + "cmp/X.bin"));
  }
  ServizioInProcesso servizio(file, 3);
  dm = ListinoWeb(servizio.url());
  WriteFile(FileCacheWeb(*dm, "TreeWeb.txt"), "<Albero/>");
  WriteFile(dm->m_WebCacheLocale + "img/X.bin", "old");
  WriteFile(dm->m_WebCacheLocale + "cmp/note.txt", "not a cached item");
  int versione = -1;
  // The local version is still 0, since no version file was written above, and the service now
  // says 3.
  EXPECT_FALSE(VersioneWebAllineata(*dm, versione));
  EXPECT_EQ(versione, 3);
  // Not aligned: every .bin under cmp and img and the cached tree are removed, then version 3 is
  // written.
  AllineaCacheWeb(*dm);
  // Only files ending in ".bin" are removed, so the .txt under cmp survives alongside the new
  // version file.
  EXPECT_EQ(File(dm->m_WebCacheLocale), (std::vector<std::string>{"WebRovan.ini", "cmp/note.txt"}));
  EXPECT_EQ(ProfileFile(FileCacheWeb(*dm, "WebRovan.ini")).ReadInteger("init", "IdVersione", -1), 3);
  EXPECT_TRUE(VersioneWebAllineata(*dm, versione));
  // Not a web price list: aligned at once, versione untouched.
  TDMMain locale;
  locale.SettaConnessione("provider=sqlite;Database=" + file, 0);
  versione = 77;
  EXPECT_TRUE(VersioneWebAllineata(locale, versione));
  EXPECT_EQ(versione, 77);
  // FileWeb returns nullopt at once for a price list that is not web, so nothing is written.
  EXPECT_FALSE(PrelevaFileWeb(2, locale, kCodice, folder_.File("out.bin")));
}

TEST_F(WebTest, AnItemFetchedOnceIsServedFromTheCacheUntilTheVersionChanges) {
  const std::string file = Campione();
  const std::string uscita = folder_.File("definizione.txt");
  std::string primo;
  {
    ServizioInProcesso servizio(file, 1);
    auto dm = ListinoWeb(servizio.url());
    // The cache starts empty, so this records version 1 locally.
    AllineaCacheWeb(*dm);
    ASSERT_TRUE(PrelevaFileWeb(2, *dm, kCodice, uscita));
    primo = ReadFile(uscita);
    EXPECT_NE(primo.find("COMPONENDO"), std::string::npos);
    // The downloaded definition is stored under the cache's cmp folder, byte for byte what the
    // caller gets.
    EXPECT_EQ(ReadFile(FileCacheComposto(*dm, 2, kCodice)), primo);
    ASSERT_TRUE(PrelevaFileWeb(1, *dm, kCodice, folder_.File("immagine.bin")));
    // Changes the item in the published database; a cached copy must hide the change.
    Esegui(file, {std::string("update composti set CmpBlob = 'CAMBIATO' where Codice = '") + kCodice + "'"});
    ASSERT_TRUE(PrelevaFileWeb(2, *dm, kCodice, uscita));
    // The cached file answers before any flags request, so the old content comes back.
    EXPECT_EQ(ReadFile(uscita), primo);
    // Each file was asked for once; the second fetch asked the service nothing.
    const std::vector<std::string> r = servizio.richiesteAlTermine();
    // One download of the definition; the repeat fetch was served from the cache.
    EXPECT_EQ(std::count(r.begin(), r.end(), std::string("GET /GetOggetto.ashx?Cmp=") + kCodice + " 200"), 1);
    EXPECT_EQ(std::count(r.begin(), r.end(), "POST /WebRovan.asmx 200"), 3);  // the version, two flags
  }
  // The service now publishes version 2 while the cache says 1.
  ServizioInProcesso servizio(file, 2);
  auto dm = ListinoWeb(servizio.url());
  // The version mismatch deletes both cached files of the item, so the next fetch reaches the
  // service.
  AllineaCacheWeb(*dm);
  EXPECT_FALSE(fs::exists(FileCacheComposto(*dm, 2, kCodice)));
  EXPECT_FALSE(fs::exists(FileCacheComposto(*dm, 1, kCodice)));
  ASSERT_TRUE(PrelevaFileWeb(2, *dm, kCodice, uscita));
  // With the cache emptied, the fetch returns the changed blob.
  EXPECT_EQ(ReadFile(uscita), "CAMBIATO\r\n");
  // An item the price list does not have: no file, and no download asked for.
  EXPECT_FALSE(PrelevaFileWeb(2, *dm, "NON-ESISTE", uscita));
  for (const std::string& r : servizio.richiesteAlTermine()) EXPECT_EQ(r.find("NON-ESISTE"), std::string::npos) << r;
}

TEST_F(WebTest, ACachedTreeIsUsedWithoutAskingTheService) {
  const std::string file = Campione();
  ServizioInProcesso servizio(file, 1);
  auto dm = ListinoWeb(servizio.url());
  // A tree already in the cache, deliberately different from what the service would send.
  WriteFile(FileCacheWeb(*dm, "TreeWeb.txt"), "<Albero><Linguetta CodCar=\"1\" CodVal=\"2\"/></Albero>");
  std::string testo;
  ScaricaAlberoWeb(*dm, testo);
  EXPECT_EQ(testo, "<Albero><Linguetta CodCar=\"1\" CodVal=\"2\"/></Albero>");
  // A cached tree is returned before any request is made.
  EXPECT_TRUE(servizio.richieste().empty());
  // Without it the tree is downloaded, in the language of the settings, and cached.
  fs::remove(FileCacheWeb(*dm, "TreeWeb.txt"));
  ScaricaAlberoWeb(*dm, testo);
  // The downloaded tree starts as the sample's does; rfind at 0 checks only the prefix.
  EXPECT_EQ(testo.rfind("<Albero><Linguetta CodCar=", 0), 0u);
  EXPECT_EQ(ReadFile(FileCacheWeb(*dm, "TreeWeb.txt")), testo);
  EXPECT_EQ(servizio.richiesteAlTermine(), std::vector<std::string>{"POST /WebRovan.asmx 200"});
  // Not a web price list: nothing.
  TDMMain locale;
  locale.SettaConnessione("provider=sqlite;Database=" + file, 0);
  std::string nulla = "x";
  ScaricaAlberoWeb(locale, nulla);
  EXPECT_EQ(nulla, "x");
}

TEST_F(WebTest, BothAddressFormsFetchTheSameFiles) {
  const std::string file = Campione();
  ServizioInProcesso servizio(file, 1);
  // Version 2: a bare address; the repository is the service's query form.
  auto v2 = ListinoWeb(servizio.url());
  ASSERT_TRUE(PrelevaFileWeb(1, *v2, kCodice, folder_.File("v2.bin")));
  // Version 1: the service's own address, the repository from the host.
  kalvor::Host::Instance().SetText("AliasListinoWebRepository", servizio.url() + "/repository");
  kalvor::Host::Instance().SetCollectionName("altra");  // a cache of its own
  // An address ending in the service's page gives version 1.
  auto v1 = ListinoWeb(servizio.url() + "/WebRovan.asmx");
  EXPECT_EQ(v1->m_WebVersione, 1);
  EXPECT_NE(v1->m_WebCacheLocale, v2->m_WebCacheLocale);
  ASSERT_TRUE(PrelevaFileWeb(1, *v1, kCodice, folder_.File("v1.bin")));
  EXPECT_EQ(ReadFile(folder_.File("v1.bin")), ReadFile(folder_.File("v2.bin")));
  // Guards against both fetches returning the same empty or tiny body.
  EXPECT_GT(ReadFile(folder_.File("v1.bin")).size(), 64u);
  const std::vector<std::string> r = servizio.richiesteAlTermine();
  // Version 2 asks the repository with the folder and code as a query.
  EXPECT_NE(std::find(r.begin(), r.end(), std::string("GET /GetOggetto.ashx?Img=") + kCodice + " 200"), r.end());
  // Version 1 asks for "<repository>/Img/<code>.bin".
  EXPECT_NE(std::find(r.begin(), r.end(), std::string("GET /repository/Img/") + kCodice + ".bin 200"), r.end());
}

TEST_F(WebTest, ADefinitionTheServiceDoesNotListIsNotDownloaded) {
  ServizioFinto servizio;
  // Flag 1 has only the picture bit set; the definition bit (2) is clear.
  servizio.Risponde("GetFilesComposto2", "1");  // a picture only
  servizio.Scrive(200, "PATH 1\r\n");
  auto dm = ListinoWeb(servizio.url());
  // The flags request is made, but the clear bit stops the download.
  EXPECT_FALSE(PrelevaFileWeb(2, *dm, "A", folder_.File("out.bin")));
  EXPECT_EQ(servizio.richieste(), std::vector<std::string>{"GetFilesComposto2"});
  // The picture bit is set and the img cache is empty, so the picture is downloaded.
  EXPECT_TRUE(PrelevaFileWeb(1, *dm, "A", folder_.File("out.bin")));
  EXPECT_EQ(servizio.richieste().back(), "GET /GetOggetto.ashx?Img=A");
  // With no bit set, B is neither cached nor downloaded.
  servizio.Risponde("GetFilesComposto2", "0");
  EXPECT_FALSE(PrelevaFileWeb(1, *dm, "B", folder_.File("out.bin")));
}

TEST_F(WebTest, CodesFromTheServiceNeverLeaveTheCacheFolder) {
  ServizioFinto servizio;
  // Flag 3 sets both bits, so every code below reaches the download.
  servizio.Risponde("GetFilesComposto2", "3");
  servizio.Scrive(200, "PATH 1\r\n");
  auto dm = ListinoWeb(servizio.url());
  const std::string cache = dm->m_WebCacheLocale;
  const std::vector<std::string> prima = File(folder_.path());
  // Codes with parent steps, separators, a root path and characters that mean something in an
  // address.
  for (const std::string codice : {"../../fuori", "..", "a/b\\c", "/etc/x", "con spazio #1?&="}) {
    EXPECT_TRUE(PrelevaFileWeb(2, *dm, codice, folder_.File("out.bin"))) << codice;
    const std::string f = FileCacheComposto(*dm, 2, codice);
    // SafeFileName keeps each cache file directly inside cmp whatever the code holds.
    EXPECT_EQ(fs::path(f).parent_path(), fs::path(cache + "cmp")) << codice;
    EXPECT_TRUE(fs::exists(f)) << codice;
  }
  std::vector<std::string> nuovi;
  for (const std::string& f : File(folder_.path()))
    if (std::find(prima.begin(), prima.end(), f) == prima.end()) nuovi.push_back(f);
  // Any file that appeared is either in cmp or the requested output, so no code wrote outside the
  // cache.
  for (const std::string& f : nuovi)
    EXPECT_TRUE(f.starts_with(fs::relative(cache + "cmp", folder_.path()).string() + "/") || f == "out.bin") << f;
  // The code reaches the server whole, encoded in the address.
  EXPECT_EQ(servizio.richieste().back(), "GET /GetOggetto.ashx?Cmp=con%20spazio%20%231%3F%26%3D");
}

// The answers of broken servers: each is a service error for the tree (its message box, no cached tree)
// and a failed download for an item (no cache file), never a hang or a partial file.
TEST_F(WebTest, BrokenServersGiveErrorsAndLeaveNothingInTheCache) {
  // The timeouts are read at every request, so these one-second limits keep the silent server's
  // cases short.
  WriteFile(folder_.File("rovan.ini"), "[web]\r\nTimeoutConnessione=1\r\nTimeoutLettura=1\r\n");
  // The length promises 5000 bytes but only 40 follow, so the client sees a read failure, not a
  // short body.
  const std::string troncata = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5000\r\n\r\n" +
                               BustaRisposta("GetTreeLingua", "<Albero/>").substr(0, 40);
  struct Caso {
    const char* nome;
    std::function<std::unique_ptr<ServizioFinto>()> finto;  // or a bare socket
    std::string grezzo;
    bool tace;
    std::string messaggio;  // part of the error text
  };
  // The fakes answer the tree request with an empty 500, a fault, or a tree that is not XML, and
  // every GET with an error status; the raw servers break the connection itself.
  const Caso casi[] = {
      {"500 without a body", [] { auto s = std::make_unique<ServizioFinto>(); s->Scrive(500, ""); return s; }, "", false,
       "HTTP 500"},
      {"SOAP fault", [] {
         auto s = std::make_unique<ServizioFinto>();
         s->soap["GetTreeLingua"] = {500, BustaFault(false, "database non disponibile")};
         s->Scrive(503, "");
         return s;
       }, "", false, "database non disponibile"},
      {"200 that is not XML", [] {
         auto s = std::make_unique<ServizioFinto>();
         s->soap["GetTreeLingua"] = {200, BustaRisposta("GetTreeLingua", "<Albero><Linguetta")};
         s->Scrive(404, "");
         return s;
       }, "", false, "non è un testo XML valido"},
      {"truncated body", nullptr, troncata, false, "connessione web fallita"},
      {"nothing at all", nullptr, "", true, "connessione web fallita"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<ServizioFinto> finto = c.finto ? c.finto() : nullptr;
    std::unique_ptr<ServerGrezzo> grezzo = c.finto ? nullptr : std::make_unique<ServerGrezzo>(c.grezzo, c.tace);
    // Both bits set, so a fake's item fetch gets past the flags and fails at the download.
    if (finto) finto->Risponde("GetFilesComposto2", "3");
    auto dm = ListinoWeb(finto ? finto->url() : grezzo->url());
    // Only the message of this case's tree request is counted.
    ui_->Clear();
    std::string testo;
    try {
      ScaricaAlberoWeb(*dm, testo);
      ADD_FAILURE() << "no error";
    } catch (const ErroreWeb& e) {
      EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
    }
    // ScaricaAlberoWeb's catch shows exactly one message before throwing again.
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].rfind("Listino, errore in connessione web. ", 0), 0u) << ui_->messages()[0];
    // A failed download or a refused tree is never written to the cache.
    EXPECT_FALSE(fs::exists(FileCacheWeb(*dm, "TreeWeb.txt")));
    // The item's download fails the same way (for the bare sockets, already at the service's flags).
    try {
      // With a fake the GET fails inside ScaricaUrlSuFile, which logs and returns false; with a
      // raw server the flags request already throws.
      EXPECT_FALSE(PrelevaFileWeb(2, *dm, "A", folder_.File("out.bin")));
    } catch (const ErroreWeb&) {
      // An exception here is only expected from the raw servers.
      EXPECT_FALSE(finto);
    }
    // WriteFileAtomically only runs on a complete body, so no partial cmp file exists.
    EXPECT_TRUE(File(dm->m_WebCacheLocale + "cmp").empty());
    EXPECT_FALSE(fs::exists(folder_.File("out.bin")));
  }
  // A download cut short: the flags come from a working service, the file from a broken server.
  ServerGrezzo corto("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nPATH 1\r\n", false);
  ServizioFinto servizio;
  servizio.Risponde("GetFilesComposto2", "2");
  // The repository alias points the version 1 downloads at the server that cuts the body short.
  kalvor::Host::Instance().SetText("AliasListinoWebRepository", corto.url());
  // The address naming "WebRovan.asmx" selects version 1, so the repository comes from the alias
  // above.
  auto dm = ListinoWeb(servizio.url() + "/WebRovan.asmx");
  // Flag 2 passes the definition check, then the short body fails the GET and nothing is kept.
  EXPECT_FALSE(PrelevaFileWeb(2, *dm, "A", folder_.File("out.bin")));
  EXPECT_TRUE(File(dm->m_WebCacheLocale + "cmp").empty());
  // And a service that is not there at all.
  std::string porta;
  {
    // The fake is destroyed at the end of the block, leaving an address with nothing answering
    // behind it.
    ServizioFinto chiuso;
    porta = chiuso.url();
  }
  auto spento = ListinoWeb(porta);
  int versione = 0;
  // The connection failure reaches the caller as ErroreWeb.
  EXPECT_THROW(VersioneWebAllineata(*spento, versione), ErroreWeb);
  // AllineaCacheWeb does not catch the error of its own version check.
  EXPECT_THROW(AllineaCacheWeb(*spento), ErroreWeb);
}

TEST_F(WebTest, HttpsAddressesAreServedOverTlsWithTheirCertificateChecked) {
  const std::string certificato = folder_.File("cert.pem"), chiave = folder_.File("key.pem");
  const std::string openssl = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                              "-addext subjectAltName=IP:127.0.0.1 -keyout " + chiave + " -out " + certificato + " 2>/dev/null";
  ASSERT_EQ(std::system(openssl.c_str()), 0) << openssl;
  const std::string file = Campione();
  ServizioInProcesso servizio(file, 4, certificato, chiave);
  ASSERT_EQ(servizio.url().rfind("https://", 0), 0u);
  auto dm = ListinoWeb(servizio.url());
  EXPECT_EQ(dm->GetTipoListino(), TL_WEB);
  int versione = 0;
  // A certificate the system does not trust is refused before anything is asked.
  EXPECT_THROW(VersioneWebAllineata(*dm, versione), ErroreWeb);
  // The TLS handshake fails before any request reaches the service.
  EXPECT_TRUE(servizio.richieste().empty());
  // CertificatiCA is read at each request, so the very next call trusts this certificate.
  WriteFile(folder_.File("rovan.ini"), "[web]\r\nCertificatiCA=" + certificato + "\r\n");
  // There is no local version file (0) and the service says 4, so the cache is not aligned.
  EXPECT_FALSE(VersioneWebAllineata(*dm, versione));
  EXPECT_EQ(versione, 4);
  ASSERT_TRUE(PrelevaFileWeb(2, *dm, kCodice, folder_.File("definizione.txt")));
  EXPECT_NE(ReadFile(folder_.File("definizione.txt")).find("COMPONENDO"), std::string::npos);
  // The same service in clear is no service.
  auto inChiaro = ListinoWeb("http" + servizio.url().substr(5));
  EXPECT_THROW(VersioneWebAllineata(*inChiaro, versione), ErroreWeb);
}

TEST(HttpAddressTest, CodesAreEncodedWholeAndOnlyWebAddressesAreAccepted) {
  EXPECT_EQ(CodificaPerUrl("AZaz09-._~"), "AZaz09-._~");
  // Every other byte is written as %XX; each byte of a multi-byte character is encoded separately.
  EXPECT_EQ(CodificaPerUrl("a b/c#d%e\xc3\xa8"), "a%20b%2Fc%23d%25e%C3%A8");
  TDMMain dm;
  // An https address makes a web price list even though nothing listens there.
  dm.SettaConnessione("https://127.0.0.1:1/x", 0);
  EXPECT_EQ(dm.GetTipoListino(), TL_WEB);
  // Only http and https are accepted; the scheme is refused before any connection.
  EXPECT_THROW(WebRovanServiceSoap("ftp://127.0.0.1/WebRovan.asmx").GetIdVersione(), ErroreWeb);
  // A scheme with no host after it is refused.
  EXPECT_THROW(WebRovanServiceSoap("http://").GetIdVersione(), ErroreWeb);
}

}  // namespace
}  // namespace rovan::test
