// The steps that bring an Access or SQL Server price list to the current structure, and the runner that
// records them.
//
// Each step is one SQL text with a label; some run only when a condition holds. A condition that asks the
// database is asked once for the run of steps it guards, before the first of them: the steps themselves
// change what it asks about (dropping the key it counts, adding the column it reads). R1 and R3 are the
// results of the steps that create oggetti and attributi: their failure means that the table was already
// there, and its code column may need widening.
//
// The report has one line per step tried, "Query " + label + " SI " or " NO ", each ended by CR LF. The
// pre-script gets three entries for each step that succeeded: CR LF + "/*NO ERROR*/", the step's SQL and
// "GO"; joined by CR LF it is a script that replays those steps on another database of the same kind.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "storage/field_value.h"

namespace rovan {

// What the steps ask of the database being upgraded.
class DatabaseDaAggiornare {
 public:
  virtual ~DatabaseDaAggiornare() = default;
  // Runs one step's SQL; false on any error.
  virtual bool Esegui(const std::string& sql) = 0;
  // The first column of the first row the query returns; nullopt when it returns none or fails.
  virtual std::optional<FieldValue> PrimoValore(const std::string& query) = 0;
};

// The step runner: runs each step on the database and records it in the report and the pre-script.
class RegistroAggiornamento {
 public:
  RegistroAggiornamento(DatabaseDaAggiornare& db, std::string& msg, std::vector<std::string>& prescript)
      : db_(db), msg_(msg), prescript_(prescript) {}

  DatabaseDaAggiornare& db() { return db_; }
  // Runs one step and records it (see above); whether it succeeded.
  bool EseguiPassoAggiornamento(const std::string& sql, const std::string& label);

 private:
  DatabaseDaAggiornare& db_;   // not owned
  std::string& msg_;
  std::vector<std::string>& prescript_;
};

// The steps of an Access price list, in their order.
void PassiAccess(RegistroAggiornamento& registro);
// The steps of an SQL Server price list, in their order; versione is the price list's table version.
void PassiSqlServer(RegistroAggiornamento& registro, int versione);

}  // namespace rovan
