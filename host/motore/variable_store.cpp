/*
 * Keeps the host's variable records so that a record handed to the plug-in stays at one address
 * while its value changes: each VarRecord owns the strings its TVarRec points into. VariableStore
 * holds global records by name and object records by object and name. SetOnObject also pushes a
 * list node onto the object's variabili list, which FindInList walks. Removed globals move to a
 * separate vector instead of being freed, and Clear frees globals, removed records and object
 * records together.
 */
#include "host/motore/variable_store.h"

#include <cstring>

namespace kalvor {

namespace {

// Joins the lambdas into one visitor, so std::visit in Assign calls the lambda whose parameter
// matches the type the variant holds.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

}  // namespace

VarRecord::VarRecord(std::string_view name, const VarValue& value) : name_(name) {
  rec_.nome = name_.data();
  // description_ is still empty here, so the record points at an empty zero-terminated text rather
  // than null until Describe.
  rec_.descrizione = description_.data();
  Assign(value);
}

void VarRecord::Assign(const VarValue& value) {
  std::visit(Overloaded{
                 [this](float number) {
                   rec_.tipo = rovan::VAR_NUMERO;
                   rec_.valore.numero = number;
                 },
                 [this](const std::string& text) {
                   // The text is copied into the record's own string before the pointer is taken;
                   // the copy may reallocate text_, so the pointer is refreshed on every text
                   // assignment.
                   text_ = text;
                   rec_.tipo = rovan::VAR_TESTO;
                   rec_.valore.testo = text_.data();
                 },
                 [this](const std::array<float, 3>& point) {
                   rec_.tipo = rovan::VAR_PUNTO;
                   std::memcpy(rec_.valore.punto, point.data(), sizeof rec_.valore.punto);
                 },
             },
             value);
}

void VarRecord::Describe(std::string_view description, int32_t flags) {
  description_ = description;
  // Re-read after the assignment, since assigning may move description_'s buffer.
  rec_.descrizione = description_.data();
  rec_.flags = flags;
}

rovan::TVarRec* FindInList(const rovan::TListaRec* list, std::string_view name) {
  // Entries with a null item or null name are skipped; the walk stops at the first match, so a
  // record linked nearer the head hides older ones of the same name.
  for (; list != nullptr; list = list->next) {
    auto* var = static_cast<rovan::TVarRec*>(list->item);
    if (var != nullptr && var->nome != nullptr && name == var->nome) return var;
  }
  return nullptr;
}

rovan::TVarRec* VariableStore::Set(std::string_view name, const VarValue& value) {
  // globals_ compares with std::less<>, so find takes the string_view without building a
  // std::string.
  if (auto it = globals_.find(name); it != globals_.end()) {
    // Overwriting in place keeps the record's address, so a pointer the plug-in already holds sees
    // the new value.
    it->second->Assign(value);
    return it->second->record();
  }
  auto& slot = globals_[std::string(name)];
  slot = std::make_unique<VarRecord>(name, value);
  return slot->record();
}

rovan::TVarRec* VariableStore::Find(std::string_view name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : it->second->record();
}

bool VariableStore::Describe(std::string_view name, std::string_view description, int32_t flags) {
  auto it = globals_.find(name);
  if (it == globals_.end()) return false;
  it->second->Describe(description, flags);
  return true;
}

bool VariableStore::Remove(std::string_view name) {
  auto it = globals_.find(name);
  if (it == globals_.end()) return false;
  // The record moves to removed_ so its address stays valid for anyone still holding it; a later
  // Set of the same name makes a new record.
  removed_.push_back(std::move(it->second));
  globals_.erase(it);
  return true;
}

rovan::TVarRec* VariableStore::SetOnObject(rovan::TOggettoRec* obj, std::string_view name,
                                           const VarValue& value) {
  // The key pairs object and name, so the same name on two objects gives two records.
  auto key = std::make_pair(static_cast<const rovan::TOggettoRec*>(obj), std::string(name));
  if (auto it = object_vars_.find(key); it != object_vars_.end()) {
    it->second.var->Assign(value);
    return it->second.var->record();
  }
  ObjectVariable entry{std::make_unique<VarRecord>(name, value), std::make_unique<rovan::TListaRec>()};
  // The node is pushed at the head of obj->variabili, so the object's list now leads into storage
  // this store frees at Clear.
  entry.link->next = obj->variabili;
  entry.link->item = entry.var->record();
  obj->variabili = entry.link.get();
  // Taken before the move, because entry.var is empty once entry is moved into the map.
  rovan::TVarRec* rec = entry.var->record();
  object_vars_.emplace(std::move(key), std::move(entry));
  return rec;
}

void VariableStore::Clear() {
  globals_.clear();
  removed_.clear();
  object_vars_.clear();
}

}  // namespace kalvor
