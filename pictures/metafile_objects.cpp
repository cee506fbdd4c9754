/*
 * Records fill the metafile object table by slot: Create takes the first empty slot, Put takes a
 * given index, Select hands a pen or brush to the player, and Delete empties the slot. Empty slots
 * hold std::monostate, and Create and Put grow the table only up to kMaxSlots.
 */
#include "pictures/metafile_objects.h"

#include <algorithm>

namespace rovan {
namespace {

constexpr std::size_t kMaxSlots = 1 << 16;  // a metafile's object count is 16-bit

}  // namespace

void MetafileObjects::Create(const Object& object) {
  const auto free = std::find_if(slots_.begin(), slots_.end(),
                                 [](const Object& o) { return std::holds_alternative<std::monostate>(o); });
  // When every slot is taken and the table already has kMaxSlots, the object is dropped.
  if (free != slots_.end()) {
    *free = object;
  } else if (slots_.size() < kMaxSlots) {
    slots_.push_back(object);
  }
}

void MetafileObjects::Put(std::size_t index, const Object& object) {
  if (index >= kMaxSlots) return;
  // Putting at index 5 into 3 slots resizes to 6, and the new slots start empty.
  if (index >= slots_.size()) slots_.resize(index + 1);
  slots_[index] = object;
}

void MetafileObjects::Select(std::size_t index, GdiPlayer& player) const {
  if (index >= slots_.size()) return;
  // Empty slots and Other select nothing.
  if (const auto* pen = std::get_if<GdiPen>(&slots_[index])) player.SelectPen(*pen);
  if (const auto* brush = std::get_if<GdiBrush>(&slots_[index])) player.SelectBrush(*brush);
}

void MetafileObjects::Delete(std::size_t index) {
  if (index < slots_.size()) slots_[index] = std::monostate{};
}

}  // namespace rovan
