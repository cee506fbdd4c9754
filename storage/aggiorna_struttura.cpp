#include "storage/aggiorna_struttura.h"

#include <exception>
#include <memory>

#include "hostlink/reporting.h"
#include "storage/dm_main.h"
#include "storage/passi_aggiornamento.h"
#include "storage/schema.h"

namespace rovan {
namespace {

// The module's connection as the steps see it: each step on a fresh query, without message.
class DatabaseModulo : public DatabaseDaAggiornare {
 public:
  explicit DatabaseModulo(TDMMain& dm) : dm_(dm) {}

  bool Esegui(const std::string& sql) override {
    try {
      std::unique_ptr<TQorQuery2> q = dm_.GetQuery();
      q->SetParamCheck(false);  // the steps bind nothing; their text goes to the engine as it is
      q->SQL().SetText(sql);
      return q->EseguiSQL(false);
    } catch (const std::exception&) {
      return false;  // any error is a step that failed
    }
  }

  std::optional<FieldValue> PrimoValore(const std::string& query) override {
    try {
      std::unique_ptr<TQorQuery2> q;
      if (!dm_.preparaQueryDaLiberare(query, q)) return std::nullopt;
      return q->Fields(0).Value();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

 private:
  TDMMain& dm_;
};

// Rolls back the upgrade's transaction unless it was ended.
class Transazione {
 public:
  explicit Transazione(TQorConnection& db) : db_(db) { db_.BeginTrans(); }
  ~Transazione() {
    if (aperta_) {
      try {
        db_.RollbackTrans();
      } catch (const std::exception&) {
        // Nothing more can be undone; the connection closes with it.
      }
    }
  }
  Transazione(const Transazione&) = delete;
  Transazione& operator=(const Transazione&) = delete;

  void Termina(bool conferma) {
    aperta_ = false;
    if (conferma)
      db_.CommitTrans();
    else
      db_.RollbackTrans();
  }

 private:
  TQorConnection& db_;
  bool aperta_ = true;
};

}  // namespace

void AggiornaStruttura(TDMMain& dm, std::string& msg, std::vector<std::string>& prescript, bool esegui) {
  const TTipoListino tipo = dm.GetTipoListino();
  if (tipo == TL_SQLITE) {
    MostraMessaggio("Funzione non implementata per SQLite");
    return;
  }
  if (tipo != TL_ACCESS && tipo != TL_SQLSERVER) return;
  DatabaseModulo db(dm);
  RegistroAggiornamento registro(db, msg, prescript);
  Transazione transazione(dm.Database);
  if (tipo == TL_ACCESS)
    PassiAccess(registro);
  else
    PassiSqlServer(registro, dm.GetVersioneTabelle());
  transazione.Termina(esegui);
  // Access reads its version again at the next connection.
  if (tipo == TL_SQLSERVER && esegui) dm.m_versione_tabelle = schema::kVersioneCorrente;
}

}  // namespace rovan
