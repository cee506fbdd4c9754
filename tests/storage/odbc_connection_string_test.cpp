/*
 * Tests AdoToOdbcConnectionString, which rewrites an ADO connection string into ODBC form, and
 * AdoProviderName, which picks the provider value out of one. Keys match in any case: Provider
 * becomes a braced Driver, Initial Catalog becomes Database, User ID and Password become UID and
 * PWD, and empty entries are dropped. In these cases Data Source becomes Server under the SQL
 * Server providers and Database otherwise.
 */
#include "storage/odbc_connection_string.h"

#include <gtest/gtest.h>

namespace rovan {
namespace {

TEST(OdbcConnectionString, TranslatesAdoKeys) {
  struct Case {
    const char* ado;
    const char* odbc;
  } cases[] = {
      {"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=/data/listino.mdb;Persist Security Info=False",
       "Driver={Microsoft.ACE.OLEDB.12.0};Database=/data/listino.mdb;Persist Security Info=False"},
      {"Provider=SQLNCLI11;Data Source=srv\\SQLEXPRESS;Initial Catalog=Cat1;User ID=sa;Password=x;y",
       "Driver={SQLNCLI11};Server=srv\\SQLEXPRESS;Database=Cat1;UID=sa;PWD=x;y="},
      {"provider=SQLOLEDB;data source=10.0.0.5;PASSWORD=\"a;b\"", "Driver={SQLOLEDB};Server=10.0.0.5;PWD={a;b}"},
      {"Data Source=lista.MDB;;", "Database=lista.MDB"},
  };
  // In the second case y, an entry with no '=', comes out as a key with an empty value, and in the
  // third the quoted value holding ';' is braced.
  for (const Case& c : cases) EXPECT_EQ(AdoToOdbcConnectionString(c.ado), c.odbc) << c.ado;
  // The key matches in any case and the spaces around the value are trimmed; with no Provider the
  // name is empty.
  EXPECT_EQ(AdoProviderName("Data Source=x; PROVIDER = SQLNCLI10 ;"), "SQLNCLI10");
  EXPECT_EQ(AdoProviderName("Data Source=x"), "");
}

// A value that would end early or be read as syntax goes in braces, its own "}" doubled, so the driver
// reads back exactly the value given.
TEST(OdbcConnectionString, BracesValuesThatHoldSyntax) {
  // Covers a closing brace, a value opening with '{', an unquoted '=', single quotes and a
  // provider name, each braced with every '}' doubled, while a plain value stays bare.
  struct Case {
    const char* ado;
    const char* odbc;
  } cases[] = {
      {"Password=\"a;b}c\"", "PWD={a;b}}c}"},
      {"Password=\"}\"", "PWD={}}}"},
      {"Password={abc}", "PWD={{abc}}}"},
      {"Password=\"a{b\"", "PWD={a{b}"},
      {"Password=a=b;User ID=sa", "PWD={a=b};UID=sa"},
      {"Password='x;}}=y'", "PWD={x;}}}}=y}"},
      {"Password=plain", "PWD=plain"},
      {"Provider=Odd}Name;Data Source=db.sqlite", "Driver={Odd}}Name};Database=db.sqlite"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdoToOdbcConnectionString(c.ado), c.odbc) << c.ado;
}

}  // namespace
}  // namespace rovan
