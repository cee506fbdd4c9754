// The bulk text file that carries a whole price list (or chosen items) between price lists of any kind,
// and the folders of binary files beside it. Written by EsportaTuttoUTF8 (bulk_export.h), read by
// ImportaTuttoUTF8 (bulk_import.h).
//
// Folder D (the export folder; the text file's folder on import):
//   TuttoLis.txt          the whole price list (code mode)
//   TuttoLisSoloComp.txt  items only, links and ordering by names (descriptive mode)
//   bmp/                  item pictures            B + "." + kind
//   schede/               technical sheets         B + "." + kind
//   foto/                 photographs              B + "." + kind
//   oggetti/              attached objects         B + "_" + object name + kind
//   ImmVersione/          pictures by version      B + "_" + version + "." + kind
// B is the item's running number, or its code without the characters "*/<>?\ ; either way a file name
// built from data stays in its folder (SafeFileName), the same on write and on read.
//
// Text file: UTF-8 with byte-order mark, lines ended by CR LF, each content line key "=" value (the value
// runs from the first "=" to the end of the line). Section 1, the classification, ends at the separator
// line of 53 hyphens:
//   Grp=1|Primario
//   Car=11|2;S1|Tipologia Cucine|Types kitchens,Typen Küchen,,,,,,,,
//   Val=101|11;4;6|Basi|Bases,Unterschränke,,,,,,,,
//   Attributo=Codice;PROMO|FontBold;True|
//   -----------------------------------------------------
// Section 2 holds one record per item, from "Progr=" to the next separator line:
//   Progr=1
//   +Cod=CU-BAS-045-000000
//   DesEstes=Basi Cucine 45 cm Rovere;
//   Immagine=1.jpg
//   DataCreazione=14/03/2024 09:30:00
//   *=*
//   XReale=450
//   Legame=1|1
//   Composto=
//   SET_NAME "CU-BAS-045-000000"
//   -----------------------------------------------------
// Translations are ten fields joined by ","; a comma inside one is written "{V}".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/field_value.h"

namespace rovan::bulk {

inline constexpr const char* kSeparatore = "-----------------------------------------------------";
inline constexpr const char* kFileTutto = "TuttoLis.txt";
inline constexpr const char* kFileSoloComp = "TuttoLisSoloComp.txt";
inline constexpr const char* kBom = "\xEF\xBB\xBF";

// The folders beside the text file ("foto" for both spellings of the photograph folder).
inline constexpr const char* kCartellaBmp = "bmp";
inline constexpr const char* kCartellaSchede = "schede";
inline constexpr const char* kCartellaFoto = "foto";
inline constexpr const char* kCartellaOggetti = "oggetti";
inline constexpr const char* kCartellaImmVersione = "ImmVersione";

// folder + "/" + name, where name (read from the text file or built from a code) cannot leave the folder.
std::string FileInCartella(const std::string& cartella, const std::string& nome);

// The ten translations joined by ",", each comma inside one written "{V}".
std::string UnisciTraduzioni(const std::vector<std::string>& traduzioni);
// The translations of a joined text, "{V}" read back as ","; always ten (missing ones empty).
std::vector<std::string> DividiTraduzioni(std::string_view testo);

// A creation time as the Italian (Italy) conventions write it: short date, a blank, long time
// ("14/03/2024 09:30:00"); the time is left out when it is exactly midnight.
std::string DataItaliana(const DateTime& d);
// The reverse: "dd/mm/yyyy" with an optional "hh:nn[:ss]"; nothing when the text is not a valid date.
std::optional<DateTime> LeggiDataItaliana(std::string_view testo);

// A number as written by the machine's conventions here (the decimal point); nothing when the text is not
// one number.
std::optional<double> LeggiNumero(std::string_view testo);

// Splits text at every sep: n separators give n + 1 parts ("" gives one empty part).
std::vector<std::string_view> Dividi(std::string_view testo, char sep);

}  // namespace rovan::bulk
