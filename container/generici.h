// Generic codes and their families. A generic code stands for the specific codes that share its values of
// the characteristics of the group "GENERICI"; a generic tag names such values as text. The container's
// slots (GetCodiciLegatiGenerici, GetCodiciLegatiSpecifici, GetTipoSostGenerici, AggiornaPrezziGenerici,
// GetCompostiCancelletto) and the command "generici_get_forchetta" are built on these helpers.
//
// Generic tag: fields separated by ";", each a characteristic key, "=" and a value key, such as
// "7=701;8=801". A key that is not a decimal integer counts as 0; parsing stops at the first empty field.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rovan {

class TDMMain;
class TGestore;
class TListaCarattGenerici;
class TRovanCodiciGenerici;
struct IRovanCodici;

// The characteristics and values a tag names, read from dm (which must outlive the list), in tag order: a
// characteristic named twice is listed once with the values of both fields; keys without a row are
// dropped, and so is the value of a dropped characteristic.
std::unique_ptr<TListaCarattGenerici> ListaDaTag(TDMMain& dm, std::string_view tag);

// Appends to retcodici the codes of the engine that carry, for every characteristic of listaCaratt, at least
// one of its values, and whose generic flag equals trovaGenerici (invisible codes included); each entry is
// priced 0. With mettiDistinctCaratt each entry also receives its own characteristics and values of the
// group "GENERICI", and the list's filter list gains those it lacks (characteristic, then the value under
// it). dm is the engine's price list 0; the entries never reach it after the call, so the list may outlive
// it. Returns the list's entry count; an empty listaCaratt, or a characteristic none of whose values
// exists, finds nothing and runs no query.
int TrovaCodiciGenericiPerCaratt(const TGestore& g, TDMMain& dm, const TListaCarattGenerici& listaCaratt,
                                 bool trovaGenerici, bool mettiDistinctCaratt, TRovanCodiciGenerici& retcodici);

// The price range of a list: the lowest and the highest price above 0.1, with two decimals and "." as the
// separator, joined by a blank ("12.50 99.00"). Starts from 10000 and 0, so a list without such prices
// gives "10000.00 0.00" and a single price of 20000 "10000.00 20000.00".
std::string CalcolaForchettaPrezzi(IRovanCodici& codici);

// The codes of the engine's "#" search (TGestore::CercaCodiciCancelletto) as one comma text, in UTF-8.
std::string TestoCodiciCancelletto(const TGestore& g, const std::string& codiceVis, int idCampoUser,
                                   const std::string& valoreFiltro);

}  // namespace rovan
