/*
 * Gives an item's picture: a price list that is not web reads it from the database, a web one
 * fetches its bytes through the cache.
 */
#include "web/item_picture.h"

#include "storage/item_pictures.h"
#include "web/web_rovan.h"

namespace rovan {

std::unique_ptr<TImageDB> ImmagineComposto(TDMMain& dm, const std::string& codice) {
  if (dm.GetTipoListino() != TL_WEB) return GetImageDB(dm, codice);
  std::optional<std::string> byte = FileWeb(1, dm, codice);
  if (!byte) return nullptr;
  auto immagine = std::make_unique<TImageDB>();
  immagine->LoadFromField(byte);
  return immagine;
}

}  // namespace rovan
