/*
 * Opens a price-list database through one of three engines, chosen from the connection string:
 * SQLite for a "provider=sqlite;" prefix, a workbook engine when Extended Properties mention
 * excel, and an ODBC engine otherwise. PreparaConnessione classifies the string and lazily creates
 * the engine, and ConnettiConProvider opens it. For the ODBC engine, ConnettiConProvider retries
 * with fallback providers substituted into the string, and ProvaConnessione keeps the first error.
 * The other members then forward to whichever engine tipo_ selects, except transactions, which go
 * to every connected ODBC or SQLite engine.
 */
#include "storage/qor_connection.h"

#include <filesystem>
#include <system_error>

#include "hostlink/reporting.h"
#include "platform/system_paths.h"
#include "platform/text_utils.h"
#include "storage/database_error.h"
#include "storage/odbc_connection_string.h"
#include "storage/odbc_engine.h"
#include "storage/qor_query.h"
#include "storage/sqlite_engine.h"
#include "storage/workbook_engine.h"

namespace rovan {

namespace {

constexpr std::string_view kSqlitePrefix = "provider=sqlite;";
// 16 characters of the prefix plus 9 of "database=" make 25, so the path is read only when
// "database=" directly follows the prefix.
constexpr size_t kSqlitePathStart = 25;  // "provider=sqlite;" + "database="
constexpr size_t kSqlitePathMax = 1000;

// Tried in array order after the caller's own string fails.
constexpr const char* kServerProviders[] = {"SQLNCLI11", "SQLNCLI10", "SQLNCLI", "SQLOLEDB"};
constexpr const char* kAccessProviders[] = {"Microsoft.ACE.OLEDB.12.0", "Microsoft.Jet.OLEDB.4.0"};

bool NamesAccessFile(const std::string& connectionString) {
  // Case-insensitive substring test anywhere in the string, which also decides TL_ACCESS in
  // GetTipoListino.
  return LowerAscii(connectionString).find(".mdb") != std::string::npos;
}

}  // namespace

TQorConnection::TQorConnection() { SetLogSink(nullptr); }

TQorConnection::~TQorConnection() = default;

// An empty sink falls back to ScriviLog, so log_ is always callable.
void TQorConnection::SetLogSink(LogSink sink) { log_ = sink ? std::move(sink) : LogSink(ScriviLog); }

// The key is found case-insensitively, but the text before the value keeps its case. For example,
// "Provider=SQLOLEDB;Data Source=x" with "SQLNCLI11" becomes "Provider=SQLNCLI11;Data Source=x";
// with no provider= the string is returned unchanged.
std::string TQorConnection::SostituisciProvider(const std::string& connectionString, const std::string& provider) {
  static constexpr std::string_view kKey = "provider=";
  size_t at = LowerAscii(connectionString).find(kKey);
  if (at == std::string::npos) return connectionString;
  size_t valueStart = at + kKey.size();
  size_t semi = connectionString.find(';', valueStart);
  return connectionString.substr(0, valueStart) + provider +
         (semi == std::string::npos ? std::string() : connectionString.substr(semi));
}

// Engines are created once and kept, so switching strings leaves earlier engines alive.
void TQorConnection::PreparaConnessione() {
  desDBListino_.clear();
  if (LowerAscii(connectionString_).starts_with(kSqlitePrefix)) {
    tipo_ = tcExpress;
    if (!sqlite_) sqlite_ = std::make_unique<SqliteEngine>();
    sqlitePath_ = connectionString_.size() > kSqlitePathStart
                      ? connectionString_.substr(kSqlitePathStart, kSqlitePathMax)
                      : std::string();
    desDBListino_ = "SQLITE:" + sqlitePath_;
    return;
  }
  if (ContainsNoCase(AdoValue(connectionString_, "Extended Properties"), "excel")) {
    tipo_ = tcXls;
    if (!xls_) xls_ = std::make_unique<WorkbookEngine>();
    xlsPath_ = AdoValue(connectionString_, "Data Source");
    desDBListino_ = "EXCEL:" + xlsPath_;
    return;
  }
  tipo_ = tcAdo;
  if (!ado_) ado_ = std::make_unique<OdbcEngine>();
  static constexpr std::string_view kCatalog = "initial catalog=";
  size_t at = LowerAscii(connectionString_).find(kCatalog);
  if (at == std::string::npos) {
    desDBListino_ = "SQLSERVER:" + connectionString_;
  } else {
    size_t start = at + kCatalog.size();
    // When no ';' follows, find returns npos, and substr clamps the count, so the catalog runs to
    // the end of the string.
    desDBListino_ = "SQLSERVER:" + connectionString_.substr(start, connectionString_.find(';', start) - start);
  }
}

bool TQorConnection::ProvaConnessione(const std::string& candidate) {
  std::error_code ignored;  // a missing file is the usual case
  // The file is deleted before every attempt, including each fallback provider.
  std::filesystem::remove(ExecutableFolder() + "system.mdb", ignored);
  try {
    ado_->Open(candidate);
  } catch (const DatabaseError& e) {
    // The owner's own string says most about what is wrong; the fallback providers' failures add nothing.
    if (ultimoErrore_.empty()) ultimoErrore_ = e.what();
    ado_->Close();  // the caller learns only the result
  }
  // Success is judged by Connected(), not by the absence of an exception, and it clears any error
  // stored by earlier attempts.
  if (!ado_->Connected()) return false;
  ultimoErrore_.clear();
  return true;
}

bool TQorConnection::ConnettiConProvider() {
  PreparaConnessione();
  ultimoErrore_.clear();
  if (tipo_ == tcExpress) {
    try {
      sqlite_->Open(sqlitePath_, creaSeManca_);
    } catch (const DatabaseError& e) {
      ultimoErrore_ = e.what();
      // Only the SQLite failure is also shown to the user; the workbook failure is only stored.
      MostraMessaggio(e.what());
    }
    return sqlite_->Connected();
  }
  if (tipo_ == tcXls) {
    try {
      xls_->Open(xlsPath_);
    } catch (const DatabaseError& e) {
      ultimoErrore_ = e.what();
    }
    return xls_->Connected();
  }
  if (ProvaConnessione(connectionString_)) return true;
  // Logged once, after the original string fails and before any fallback provider is tried.
  log_("Rovan cs" + connectionString_);
  if (NamesAccessFile(connectionString_)) {
    for (const char* provider : kAccessProviders)
      if (ProvaConnessione(SostituisciProvider(connectionString_, provider))) return true;
  } else {
    for (const char* provider : kServerProviders)
      if (ProvaConnessione(SostituisciProvider(connectionString_, provider))) return true;
  }
  return false;
}

Engine* TQorConnection::ActiveEngine() const {
  switch (tipo_) {
    case tcAdo: return ado_.get();
    case tcExpress: return sqlite_.get();
    case tcXls: return xls_.get();
    case tcNone: break;
  }
  return nullptr;
}

bool TQorConnection::Connected() const {
  Engine* engine = ActiveEngine();
  return engine != nullptr && engine->Connected();
}

// The connect result is discarded; callers check Connected() afterwards.
void TQorConnection::SetConnected(bool value) {
  if (value) {
    ConnettiConProvider();
  } else if (Engine* engine = ActiveEngine()) {
    engine->Close();
  }
}

std::unique_ptr<TQorQuery2> TQorConnection::GetQuery() {
  Engine* engine = ActiveEngine();
  if (engine == nullptr) return nullptr;
  // Bound to the engine active at call time, and nullptr when tipo_ is tcNone.
  return std::unique_ptr<TQorQuery2>(new TQorQuery2(*engine, tipo_));
}

std::string TQorConnection::GetInfo() const {
  Engine* engine = ActiveEngine();
  return engine != nullptr ? engine->Info() : std::string();
}

TTipoListino TQorConnection::GetTipoListino() const {
  if (tipo_ == tcExpress) return TL_SQLITE;
  // Any non-SQLite connection, including a workbook, is classified by whether its string names a
  // .mdb file.
  return NamesAccessFile(connectionString_) ? TL_ACCESS : TL_SQLSERVER;
}

std::string TQorConnection::PathDatabase() const { return tipo_ == tcExpress ? sqlitePath_ : std::string(); }

std::string TQorConnection::AdoConnectionString() const {
  // ado_ is non-null whenever tipo_ is tcAdo, because PreparaConnessione creates it before setting
  // that type.
  return tipo_ == tcAdo ? ado_->ConnectionString() : std::string();
}

void TQorConnection::ForEachConnectedEngine(void (Engine::*operation)()) {
  // The workbook engine is never included, and because engines persist, both ODBC and SQLite can
  // receive the operation in one call.
  for (Engine* engine : {static_cast<Engine*>(ado_.get()), static_cast<Engine*>(sqlite_.get())})
    if (engine != nullptr && engine->Connected()) (engine->*operation)();
}

void TQorConnection::BeginTrans() { ForEachConnectedEngine(&Engine::BeginTrans); }
void TQorConnection::CommitTrans() { ForEachConnectedEngine(&Engine::CommitTrans); }
void TQorConnection::RollbackTrans() { ForEachConnectedEngine(&Engine::RollbackTrans); }

}  // namespace rovan
