/*
 * Writes and reads item pictures: the item picture in composti, with its kind when the table
 * version has one, and pictures by version in table immagini. Versions are replaced by
 * SostituisciVersione, which deletes and then inserts on one query whose text it rewrites, so the
 * query ends holding the insert. Reading prefers the versioned picture when the table version
 * supports it and falls back to the item's BitMap column. Both callers of SostituisciVersione read
 * the file's bytes before any delete, so an unreadable file leaves the stored picture untouched.
 */
#include "storage/item_pictures.h"

#include <filesystem>
#include <optional>

#include "hostlink/reporting.h"
#include "pictures/file_bytes.h"
#include "platform/file_extension.h"
#include "platform/text_utils.h"
#include "storage/database_error.h"
#include "storage/dm_statements.h"
#include "storage/schema.h"
#include "storage/sql_quote.h"

namespace rovan {
namespace {

// Replaces version versione of item cod's picture in table immagini with bytes of kind tipo, on query.
// False when a statement fails; throws what the query throws.
bool SostituisciVersione(TQorQuery2& query, const std::string& cod, const std::string& versione,
                         const std::string& tipo, std::string bytes) {
  // The query is closed first because it may still hold an open result, such as
  // InserisciImmagineVersione's select on composti.
  query.Close();
  query.SQL().SetText("delete from immagini where Codice=:Codice and Versione=:Versione");
  query.SetParamByName("Codice", cod, ftString);
  query.SetParamByName("Versione", versione, ftString);
  if (!query.EseguiSQL(false)) return false;
  // The insert is built on the same query, and Codice and Versione are bound again for the new
  // text.
  query.SQL().Clear();
  query.SQL().Add("insert into immagini (Codice, Versione, TipoImmagine, Immagine)");
  query.SQL().Add(" values (:Codice, :Versione, :TipoImmagine, :Immagine)");
  query.SetParamByName("Codice", cod, ftString);
  query.SetParamByName("Versione", versione, ftString);
  query.SetParamByName("TipoImmagine", tipo, ftString);
  query.SetParamByName("Immagine", Blob{std::move(bytes)}, ftBlob);
  return query.EseguiSQL(false);
}

// The stored kind of a "dis" drawing, from its content.
const char* TipoDaContenuto(std::string_view bytes) {
  switch (DetectImageType(bytes)) {
    case imdbMetafile: return "wmf";
    case imdbBMP: return "bmp";
    case imdbJPEG: return "jpg";
    case imdbPNG: return "png";
    case imdbNone: break;
  }
  // A drawing whose bytes match no known format keeps the kind dis.
  return "dis";
}

// Gives nullopt for a NULL cell, so the caller can tell a missing picture from an empty one and
// try another column.
std::optional<std::string> Campo(TQorQuery2& q, const char* nome) {
  TQorField f = q.FieldByName(nome);
  if (f.IsNull()) return std::nullopt;
  return f.AsString();
}

}  // namespace

std::unique_ptr<TImageDB> GetImageDB(TDMMain& dm, const std::string& cod) {
  const bool perVersione = schema::IsImmaginiVersione(dm.GetVersioneTabelle());
  try {
    TQorQuery2& q = Preparata(dm.qrGetImgVersione());
    // The version is written into the text as a literal; the code stays a parameter.
    if (perVersione) q.SQL().Put(static_cast<size_t>(dm.IdRigaImgVersione), " " + QuoteLiteral(dm.m_versioneimmagine) + " ");
    q.SetParamByName("Codice", cod);
    q.Open();
    if (q.isEmpty()) return nullptr;
    // Immagine is read only when the table version has pictures by version; when it is NULL, or
    // not read, the item's own BitMap is used.
    std::optional<std::string> immagine = perVersione ? Campo(q, "Immagine") : std::nullopt;
    if (!immagine) immagine = Campo(q, "BitMap");
    auto picture = std::make_unique<TImageDB>();
    picture->LoadFromField(immagine);
    return picture;
  } catch (const DatabaseError&) {
    return nullptr;
  }
}

bool CaricaImmagineSuDB(TDMMain& dm, const std::string& cod, const std::string& nome) {
  try {
    TQorQuery2& q = Preparata(dm.QueryInsertImage());
    q.SetParamByNameFile("CB", nome, ftBlob);
    if (schema::HaTipoBitMap(dm.GetVersioneTabelle())) {
      std::string tipo = EstensioneSenzaPunto(nome);
      // CB already holds the file's bytes, so the content is examined from the bound blob without
      // reading the file again.
      if (tipo == "dis") tipo = TipoDaContenuto(q.Params().Find("CB")->value.blob().bytes);
      q.SetParamByName("TipoBitMap", tipo, ftString);
    }
    q.SetParamByName("Codice", cod, ftString);
    return q.EseguiSQL(true);
  } catch (const DatabaseError& e) {
    MostraMessaggio(e.what());
    return false;
  }
}

bool InserisciImmagineVersione(TQorQuery2& query, const std::string& nomeFile, std::string cod,
                               std::string versione) {
  if (cod.empty()) {
    const std::string nome = std::filesystem::path(nomeFile).filename().string();
    const size_t sep = nome.find('_');
    // A name without _ gives neither code nor version. For A100_ROSSO_2.jpg the second find stops
    // at the next _, giving version ROSSO. For A100_ROSSO.jpg the find gives npos, substr runs to
    // the end, and the cut at the dot also leaves ROSSO.
    if (sep == std::string::npos) return false;
    cod = Trim(nome.substr(0, sep));
    versione = Trim(nome.substr(sep + 1, nome.find('_', sep + 1) - sep - 1));
    versione = versione.substr(0, versione.find('.'));
  }
  if (cod.empty() || versione.empty()) return false;
  // Read before the old picture is deleted, so that an unreadable file loses nothing.
  std::optional<std::string> bytes = ReadFileBytes(nomeFile);
  if (!bytes) return false;
  try {
    query.Close();
    query.SQL().SetText("select Codice from composti where Codice=:Codice");
    query.SetParamByName("Codice", cod, ftString);
    query.Open();
    // Only an existing item gets a versioned picture here, unlike ImportaImmagineDaFile.
    if (query.isEmpty()) return false;
    return SostituisciVersione(query, cod, versione, EstensioneSenzaPunto(nomeFile), std::move(*bytes));
  } catch (const std::exception&) {
    return false;
  }
}

bool ImportaImmagineDaFile(TDMMain& dm, const std::string& codice, const std::string& versione, std::string& errore,
                           const std::string& file) {
  std::optional<std::string> bytes =
      std::filesystem::is_regular_file(file) ? ReadFileBytes(file) : std::optional<std::string>{};
  if (!bytes) {
    errore = "File non presente";
    return false;
  }
  bool fatto = false;
  try {
    // An exception from either statement counts as a failure, so errore is set the same way as
    // when a statement returns false.
    fatto = SostituisciVersione(*QueryDelModulo(dm), codice, versione, EstensioneConPunto(file), std::move(*bytes));
  } catch (const std::exception&) {
    // reported below, as a statement that failed
  }
  if (!fatto) errore = "Impossibile inserire l'immagine " + versione + " del codice " + codice;
  return fatto;
}

}  // namespace rovan
