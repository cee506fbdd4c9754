// The command lines (IStatus slot 3) and events (IStatus slot 46) of the picture grabs and of storing
// composites, spelled exactly as the host expects them. Values inside command lines travel between double
// quotes unless a line says otherwise; they are given in UTF-8, like every text handed to HostLink.
#pragma once

#include <string>
#include <string_view>

namespace rovan::comandi {

// Texts written into a line of a host script or command. The host's line reader ends a line at a line
// break and a quoted value at the next double quote, and knows no escape; so a line break or other
// control character becomes a blank, and inside quotes a double quote becomes a single quote. Every other
// byte is kept.
// testo as part of a line, outside quotes.
std::string SuUnaRiga(std::string_view testo);
// testo as one value between double quotes.
std::string TraVirgolette(std::string_view testo);

// The host opens its composite dialog, its preconfigured-composite dialog, its component dialog.
inline constexpr const char* kApriDialogoComposto = "esegui OnOpenDialogCMP";
inline constexpr const char* kApriDialogoPreconfigurato = "esegui OnOpenDialogPCF";
inline constexpr const char* kApriDialogoComponente = "esegui OnOpenDialogCOMP";

// The host is told that a composite, respectively a preconfigured composite, is about to be stored.
inline constexpr const char* kSalvaComposto = "esegui OnCmpStore";
inline constexpr const char* kSalvaPreconfigurato = "esegui OnPcfStore";

// The host prints the current view to an image file without preview (the file: key ultimoDis of section
// SettaggiStampa of the host's settings file).
inline constexpr const char* kStampaImmagine = "K4_PRINT -nopreview";

// rec_cmp "<file>" "<code>": the host writes the definition of its current composite to file; a non-zero
// result means it rejected the command.
std::string RecCmp(const std::string& file, const std::string& codice);
// rec_it <file>: the host writes the current item to file (unquoted, on one line).
std::string RecIt(const std::string& file);
// TPRINT CMD GO ORVEL BATCH RND_OUTFILE "<file>" RND_PRESET "<preset>": the render application renders the
// scene to file with that preset.
std::string TPrint(const std::string& file, const std::string& preset);

}  // namespace rovan::comandi

namespace rovan::eventi {

// Around the print grab and around the render grab.
inline constexpr const char* kPrimaStampa = "OnCmpPrePrelevaWmf";
inline constexpr const char* kDopoStampa = "OnCmpPostPrelevaWmf";
inline constexpr const char* kPrimaRender = "OnCmpPrePrelevaORvel";
inline constexpr const char* kDopoRender = "OnCmpPostPrelevaORvel";

}  // namespace rovan::eventi
