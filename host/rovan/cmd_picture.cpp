// rovan picture FILE [W H OUT.png]: what the picture control makes of a file, and optionally its PNG
// thumbnail.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "host/rovan/command_options.h"
#include "host/rovan/commands.h"
#include "pictures/ImageDB.h"
#include "pictures/file_bytes.h"

namespace rovan::cli {
namespace {

int EseguiPicture(const Argomenti& args) {
  const FormaArgomenti forma{.posizionali = {"FILE", "W", "H", "OUT.png"}, .obbligatori = 1};
  const ArgomentiLetti letti = LeggiArgomenti(args, forma);
  const std::vector<std::string>& a = letti.posizionali;
  if (a.size() > 1 && a.size() < 4) throw ErroreUso(std::string(forma.posizionali[a.size()]) + " is missing");
  int width = 0, height = 0;
  if (a.size() == 4) {
    // The picture control takes an int; a size beyond it is refused here by name.
    width = static_cast<int>(NumeroArgomento("W", a[1], 1, std::numeric_limits<int>::max()));
    height = static_cast<int>(NumeroArgomento("H", a[2], 1, std::numeric_limits<int>::max()));
  }
  TImageDB image;
  if (!image.LoadFromFileDis(a[0])) {
    std::printf("%s\n", TTypeImageDBName(imdbNone));
    throw std::runtime_error(a[0] + ": not a picture");
  }
  std::printf("%s %dx%d\n", TTypeImageDBName(image.tipo()), image.PictureWidth(), image.PictureHeight());
  if (a.size() == 1) return 0;
  std::string png;
  if (!image.GetPngStream(height, width, png)) throw std::runtime_error(a[0] + ": no thumbnail of that size");
  if (!WriteFileBytes(a[3], png)) throw std::runtime_error(a[3] + ": cannot be written");
  return 0;
}

}  // namespace

const Comando kComandoPicture = {"picture", "FILE [W H OUT.png]",
                                 "the kind and size of a picture file; with a size, its PNG thumbnail",
                                 EseguiPicture};

}  // namespace rovan::cli
