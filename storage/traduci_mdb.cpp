/*
 * Translates interface texts through a language database. The constructor connects, reads the
 * language's column position from lingue and prepares a look-up of that column in righe_msg by
 * key. Any failure during setup leaves the translator inactive, and Traduci then returns the given
 * default. A single lazily built translator, whose language comes from the host's INI file, serves
 * TraduciTesto until RilasciaTraduttore drops it.
 */
#include "storage/traduci_mdb.h"

#include <filesystem>

#include "hostlink/host_link.h"
#include "platform/profile_file.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "storage/database_error.h"
#include "storage/sql_quote.h"

namespace rovan {

CTraduciMDB::CTraduciMDB(const std::string& filemdb, const std::string& idLingua) {
  std::error_code ignored;
  // A missing file or an empty language code leaves m_IsAttivo false without connecting.
  if (!std::filesystem::exists(filemdb, ignored) || idLingua.empty()) return;
  try {
    m_CntTraduzioni = std::make_unique<TQorConnection>();
    m_CntTraduzioni->SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + filemdb +
                                         ";JET OLEDB:Engine Type=5;Password=\"\";Mode=Share Deny None;"
                                         "Persist Security Info=True;");
    if (!m_CntTraduzioni->ConnettiConProvider()) throw DatabaseError("language database not opened");
    std::unique_ptr<TQorQuery2> q = m_CntTraduzioni->GetQuery();
    q->SQL().SetText("SELECT pos_lingua FROM lingue WHERE cod_lingua = " + QuoteLiteral(idLingua));
    q->Open();
    if (q->isEmpty()) throw DatabaseError("Il codice lingua " + idLingua + " non ritorna nessun risultato");
    m_Pos = static_cast<int>(q->Fields(0).AsInteger());
    m_qrGetTrad = m_CntTraduzioni->GetQuery();
    // The column is named from the position, so position 3 reads msg_3. Only the message key is
    // bound as a parameter.
    m_qrGetTrad->SQL().Add("SELECT msg_" + std::to_string(m_Pos) + " AS msg FROM righe_msg");
    m_qrGetTrad->SQL().Add("WHERE cod_msg = :codmsg");
    m_IsAttivo = true;
  } catch (const std::exception&) {
    // Partial setup is discarded so an inactive translator holds no connection.
    m_qrGetTrad.reset();
    m_CntTraduzioni.reset();
  }
}

CTraduciMDB::~CTraduciMDB() {
  // The query goes before the connection that created it.
  m_qrGetTrad.reset();
  m_CntTraduzioni.reset();
}

std::string CTraduciMDB::Traduci(const std::string& key, const std::string& def) {
  if (!m_IsAttivo) return def;
  std::string risultato = def;
  try {
    // Closing first allows rebinding after an earlier call. A missing translation, or one that is
    // blank after trimming, keeps def.
    m_qrGetTrad->Close();
    m_qrGetTrad->SetParamByName("codmsg", key);
    m_qrGetTrad->Open();
    if (!m_qrGetTrad->isEmpty()) {
      std::string msg = Trim(m_qrGetTrad->FieldByName("msg").AsString());
      if (!msg.empty()) risultato = msg;
    }
    m_qrGetTrad->Close();
  } catch (const DatabaseError&) {
    // A broken row or database leaves the Italian text.
  }
  return risultato;
}

namespace {
std::unique_ptr<CTraduciMDB>& Traduttore() {
  static std::unique_ptr<CTraduciMDB> t;
  return t;
}
}  // namespace

CTraduciMDB& TraduttoreRovan() {
  std::unique_ptr<CTraduciMDB>& t = Traduttore();
  if (!t) {
    const ProfileFile hostIni(HostLink::Get().HostIniFile());
    // A failed setup still stores an inactive translator, so later calls do not retry until
    // RilasciaTraduttore resets it.
    t = std::make_unique<CTraduciMDB>(ExecutableFolder() + "RovanLang.mdb",
                                      hostIni.ReadString("Translate", "Language", ""));
  }
  return *t;
}

void RilasciaTraduttore() { Traduttore().reset(); }

std::string TraduciTesto(const std::string& contesto, const std::string& testo) {
  // The key joins context and text with a dot, so "Menu" and "Apri" look up "Menu.Apri". The text
  // itself is the fallback.
  return TraduttoreRovan().Traduci(contesto + "." + testo, testo);
}

}  // namespace rovan
