/*
 * Tests storing and reading item pictures. CaricaImmagineSuDB writes a file into an item's BitMap
 * column together with its kind, and GetImageDB reads the picture back as a TImageDB.
 * InserisciImmagineVersione and ImportaImmagineDaFile store pictures per version in the table
 * immagini. Each test builds a list at a chosen table version through ListinoVersione from the
 * RecordTest fixture and inspects rows with Valore and Conta, so the version decides which column
 * or table is used. Codes and versions containing single quotes check that the values reach the
 * SQL quoted.
 */
#include "storage/item_pictures.h"

#include <gtest/gtest.h>

#include "pictures/jpeg_codec.h"
#include "pictures/png_codec.h"
#include "storage/sample_pictures.h"
#include "tests/storage/record_fixture.h"

namespace rovan::test {
namespace {

using ItemPicturesTest = RecordTest;

// Built once and shared by all cases; the arguments only need to yield valid PNG and JPEG content.
const std::string kPng = EncodePng(RgbaImage(40, 20, 0x2040C0FFu));
const std::string kJpeg = EncodeJpeg(RgbaImage(30, 60, 0xC04020FFu), 90);

TEST_F(ItemPicturesTest, ItemPictureIsStoredWithItsKindAndReadBack) {
  // The stored kind follows the content, not the extension: a .dis file with PNG bytes is stored
  // as png, and unrecognized bytes keep dis and read back as imdbNone. At version 13 the kind
  // reads back as <null>, yet the reader still recognizes the PNG from its bytes.
  struct Case {
    int versione;
    const char* file;
    std::string contenuto;
    const char* tipoSalvato;  // TipoBitMap afterwards
    TTypeImageDB letto;
  } cases[] = {
      {20, "a.png", kPng, "png", imdbPNG},
      {20, "a.jpg", kJpeg, "jpg", imdbJPEG},
      {20, "png.dis", kPng, "png", imdbPNG},  // a drawing file is stored under the kind of its content
      {20, "bmp.dis", ImmagineCampione("bmp", 1), "bmp", imdbBMP},
      {20, "wmf.dis", ImmagineCampione("dis", 2), "wmf", imdbMetafile},
      {20, "x.dis", std::string(100, 'x'), "dis", imdbNone},
      {14, "b.png", kPng, "png", imdbPNG},
      {13, "c.png", kPng, "<null>", imdbPNG},  // no kind column before version 14
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.versione) + " " + c.file);
    // The two codes differ only by the quote, so only the quoted item may receive the picture.
    auto dm = ListinoVersione(c.versione, {"insert into composti (Codice, Modello) values ('O''NEIL-1', '_')",
                                           "insert into composti (Codice, Modello) values ('ONEIL-1', '_')"});
    const std::string file = folder_.File(c.file);
    WriteFile(file, c.contenuto);
    EXPECT_TRUE(CaricaImmagineSuDB(*dm, "O'NEIL-1", file));
    EXPECT_EQ(Valore(*dm, "select TipoBitMap from composti where Codice = 'O''NEIL-1'"), c.tipoSalvato);
    EXPECT_EQ(Valore(*dm, "select length(BitMap) from composti where Codice = 'O''NEIL-1'"),
              std::to_string(c.contenuto.size()));
    EXPECT_EQ(Valore(*dm, "select BitMap from composti where Codice = 'ONEIL-1'"), "<null>");

    std::unique_ptr<TImageDB> picture = GetImageDB(*dm, "O'NEIL-1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->tipo(), c.letto);
  }
  EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(ItemPicturesTest, MissingItemsAndUnreadableFiles) {
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello) values ('A', '_')"});
  EXPECT_EQ(GetImageDB(*dm, "NESSUNO"), nullptr);
  std::unique_ptr<TImageDB> vuota = GetImageDB(*dm, "A");  // an item without a picture
  ASSERT_NE(vuota, nullptr);
  EXPECT_FALSE(vuota->Loaded());

  // A missing file fails with a single message naming the file.
  EXPECT_FALSE(CaricaImmagineSuDB(*dm, "A", folder_.File("manca.png")));
  ASSERT_EQ(ui_->messages().size(), 1u);
  EXPECT_NE(ui_->messages()[0].find("manca.png"), std::string::npos);
}

TEST_F(ItemPicturesTest, PicturesByVersion) {
  auto dm = ListinoVersione(20, {"insert into composti (Codice, Modello) values ('A100', '_')",
                                 "insert into composti (Codice, Modello) values ('O''NEIL-1', '_')"});
  const std::string png = folder_.File("base.png");
  WriteFile(png, kPng);
  ASSERT_TRUE(CaricaImmagineSuDB(*dm, "A100", png));
  ASSERT_TRUE(CaricaImmagineSuDB(*dm, "O'NEIL-1", png));

  // Code and version from the file name.
  const std::string rosso = folder_.File(" A100 _ROSSO.scuro_1.jpg");
  WriteFile(rosso, kJpeg);
  auto q = dm->GetQuery();
  // With empty code and version, both come from the name: it is trimmed, the code is the text
  // before the underscore, and the version runs up to the first dot. So " A100 _ROSSO.scuro_1.jpg"
  // gives A100 and ROSSO.
  EXPECT_TRUE(InserisciImmagineVersione(*q, rosso, "", ""));
  EXPECT_EQ(Valore(*dm, "select Versione || '/' || TipoImmagine from immagini where Codice = 'A100'"), "ROSSO/jpg");
  // Given code and version, quotes included; the same version again replaces its picture.
  EXPECT_TRUE(InserisciImmagineVersione(*q, png, "O'NEIL-1", "RO'SSO"));
  EXPECT_TRUE(InserisciImmagineVersione(*q, rosso, "O'NEIL-1", "RO'SSO"));
  // Storing RO'SSO a second time leaves one row for that code, holding the later JPEG.
  EXPECT_EQ(Conta(*dm, "immagini", "Codice = 'O''NEIL-1'"), 1);
  EXPECT_EQ(Valore(*dm, "select TipoImmagine from immagini where Versione = 'RO''SSO'"), "jpg");

  // GetImageDB takes the picture of m_versioneimmagine when one is stored and otherwise falls back
  // to the item's own PNG. With an empty version, or at list version 18, the stored ROSSO is not
  // used.
  struct Lettura {
    int versione;
    const char* codice;
    const char* versioneImmagine;
    TTypeImageDB tipo;
  } letture[] = {
      {20, "A100", "ROSSO", imdbJPEG},    {20, "A100", "BLU", imdbPNG},         {20, "A100", "", imdbPNG},
      {20, "O'NEIL-1", "RO'SSO", imdbJPEG}, {20, "O'NEIL-1", "ROSSO", imdbPNG}, {18, "A100", "ROSSO", imdbPNG},
  };
  for (const Lettura& l : letture) {
    SCOPED_TRACE(std::to_string(l.versione) + " " + l.codice + " " + l.versioneImmagine);
    // The list version is read at connection, so it is changed in opzioni and the module
    // reconnected before each reading.
    dm->eseguiQuery("update opzioni set PathRec = '" + std::to_string(l.versione) + "'");
    dm->DisConnetti();
    ASSERT_TRUE(dm->Connetti());
    dm->m_versioneimmagine = l.versioneImmagine;
    std::unique_ptr<TImageDB> picture = GetImageDB(*dm, l.codice);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->tipo(), l.tipo);
  }

  // Refused: no version in the name, an unknown item, an empty version, a missing file (the stored
  // picture stays).
  const std::string senzaVersione = folder_.File("A100.png");
  const std::string ignoto = folder_.File("B200_ROSSO.png");
  WriteFile(senzaVersione, kPng);
  WriteFile(ignoto, kPng);
  EXPECT_FALSE(InserisciImmagineVersione(*q, senzaVersione, "", ""));
  EXPECT_FALSE(InserisciImmagineVersione(*q, ignoto, "", ""));
  EXPECT_FALSE(InserisciImmagineVersione(*q, png, "A100", ""));
  EXPECT_FALSE(InserisciImmagineVersione(*q, folder_.File("A100_ROSSO.png"), "", ""));
  EXPECT_EQ(Conta(*dm, "immagini"), 2);
  EXPECT_EQ(Valore(*dm, "select TipoImmagine from immagini where Codice = 'A100'"), "jpg");
  EXPECT_TRUE(ui_->messages().empty());
}

// Imports store a picture by version from a file whether or not its item exists yet; a failure leaves the
// stored picture and says why in the error text.
TEST_F(ItemPicturesTest, PictureByVersionImportedFromAFile) {
  // The trigger refuses inserts of version NERO, so a failed store can be produced on demand.
  auto dm = ListinoVersione(20, {"insert into immagini (Codice, Versione, TipoImmagine, Immagine) values "
                                 "('O''NEIL', 'RO''SSO', 'png', 'vecchia'), ('O''NEIL', 'BLU', 'png', 'blu')",
                                 "create trigger rifiuta before insert on immagini when new.Versione = 'NERO' "
                                 "begin select raise(abort, 'rifiutato'); end"});
  const auto immagine = [&](const char* versione) {  // versione with its quotes doubled
    return Valore(*dm, std::string("select TipoImmagine || ':' || Immagine from immagini where Codice = 'O''NEIL' "
                                   "and Versione = '") + versione + "'");
  };
  const std::string jpg = folder_.File("foto.jpg");
  WriteFile(jpg, "jpeg");
  std::string errore = "precedente";
  // On success the error text is left untouched, and the stored kind is the extension with its
  // dot, .jpg.
  EXPECT_TRUE(ImportaImmagineDaFile(*dm, "O'NEIL", "RO'SSO", errore, jpg));
  EXPECT_EQ(errore, "precedente");
  EXPECT_EQ(immagine("RO''SSO"), ".jpg:jpeg");
  EXPECT_EQ(immagine("BLU"), "png:blu");  // other versions stay
  EXPECT_EQ(Conta(*dm, "immagini", "Codice = 'O''NEIL'"), 2);

  EXPECT_FALSE(ImportaImmagineDaFile(*dm, "O'NEIL", "BLU", errore, folder_.File("manca.jpg")));
  EXPECT_EQ(errore, "File non presente");
  // A folder fails like a missing file, and the BLU picture stays as it was.
  EXPECT_FALSE(ImportaImmagineDaFile(*dm, "O'NEIL", "BLU", errore, folder_.path()));  // a folder is no file
  EXPECT_EQ(immagine("BLU"), "png:blu");

  const std::string senza = folder_.File("senza_estensione");
  WriteFile(senza, "dati");
  // The trigger refuses NERO; the error names the version and the code as given, with a single
  // quote.
  EXPECT_FALSE(ImportaImmagineDaFile(*dm, "O'NEIL", "NERO", errore, senza));
  EXPECT_EQ(errore, "Impossibile inserire l'immagine NERO del codice O'NEIL");
  // NUOVO has no row in composti, yet its picture is stored with an empty kind because the file
  // has no extension.
  EXPECT_TRUE(ImportaImmagineDaFile(*dm, "NUOVO", "BLU", errore, senza));  // no such item yet
  EXPECT_EQ(Valore(*dm, "select TipoImmagine || ':' || Immagine from immagini where Codice = 'NUOVO'"), ":dati");
}

}  // namespace
}  // namespace rovan::test
