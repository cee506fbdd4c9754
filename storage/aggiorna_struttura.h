// The upgrade of an Access or SQL Server price list to the current structure (see passi_aggiornamento.h
// for the steps, the report and the pre-script).
#pragma once

#include <string>
#include <vector>

namespace rovan {

class TDMMain;

// Runs the steps of the module's kind on its connection, inside one transaction that is committed when
// esegui is true and rolled back otherwise (a trial: the same report and pre-script, nothing kept), and
// appends to msg and prescript. A step that fails is recorded and the upgrade goes on. An SQLite price list
// is not upgraded: "Funzione non implementata per SQLite" is shown and nothing else happens; a web price
// list has nothing to upgrade. After a real run on SQL Server the module's cached version is the current
// one. Throws DatabaseError when the transaction cannot be begun or committed (a failed commit is rolled
// back).
void AggiornaStruttura(TDMMain& dm, std::string& msg, std::vector<std::string>& prescript, bool esegui);

}  // namespace rovan
