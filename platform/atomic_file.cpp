#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace rovan {
namespace {

std::error_code UltimoErrore() { return {errno, std::generic_category()}; }

// A file descriptor closed when it goes out of scope (errors of that close are not wanted: a close whose
// result matters is made by hand).
class Descrittore {
 public:
  explicit Descrittore(int fd) : fd_(fd) {}
  ~Descrittore() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descrittore(const Descrittore&) = delete;
  Descrittore& operator=(const Descrittore&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The permissions a new file gets: 0666 less the process's umask, read from /proc rather than set and
// restored, which would race with other threads creating files. The process does not change its umask,
// so it is read once.
mode_t LeggiModoNuovoFile() {
  std::ifstream stato("/proc/self/status");
  std::string riga;
  while (std::getline(stato, riga)) {
    if (riga.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(riga.c_str() + 6, nullptr, 8));
  }
  return 0644;
}

mode_t ModoNuovoFile() {
  static const mode_t modo = LeggiModoNuovoFile();
  return modo;
}

std::error_code ScriviTutto(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t scritti = ::write(fd, bytes.data(), bytes.size());
    if (scritti < 0) {
      if (errno == EINTR) continue;
      return UltimoErrore();
    }
    bytes.remove_prefix(static_cast<size_t>(scritti));
  }
  return {};
}

// Writes, flushes and closes the temporary file behind fd.
std::error_code Completa(Descrittore& fd, std::string_view bytes, mode_t modo, Durata durata) {
  if (::fchmod(fd.get(), modo) != 0) return UltimoErrore();
  if (std::error_code e = ScriviTutto(fd.get(), bytes)) return e;
  if (durata == Durata::Durevole && ::fsync(fd.get()) != 0) return UltimoErrore();
  if (::close(fd.release()) != 0) return UltimoErrore();
  return {};
}

std::error_code FlushCartella(const std::string& cartella) {
  Descrittore fd(::open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return UltimoErrore();
  // Some file systems cannot flush a folder at all; there is then nothing more to do.
  if (::fsync(fd.get()) != 0 && errno != EINVAL) return UltimoErrore();
  return {};
}

// The folder of fileName, and the name of a temporary file beside it: hidden and named after the file, so
// that a leftover of a crash tells where it came from, and cut so that it stays within the longest file
// name, 255 bytes.
std::pair<std::string, std::string> CartellaEModello(const std::string& fileName) {
  const std::filesystem::path percorso(fileName);
  std::string cartella = percorso.has_parent_path() ? percorso.parent_path().string() : std::string(".");
  const std::string base = percorso.filename().string().substr(0, 240);
  std::string modello = (std::filesystem::path(cartella) / ("." + base + ".XXXXXX")).string();
  return {std::move(cartella), std::move(modello)};
}

}  // namespace

std::error_code WriteFileAtomically(const std::string& fileName, std::string_view bytes, Durata durata) {
  auto [cartella, nome] = CartellaEModello(fileName);
  struct stat esistente {};
  const mode_t modo = ::stat(fileName.c_str(), &esistente) == 0 ? (esistente.st_mode & 07777) : ModoNuovoFile();

  Descrittore fd(::mkostemp(nome.data(), O_CLOEXEC));
  if (fd.get() < 0) return UltimoErrore();
  std::error_code errore = Completa(fd, bytes, modo, durata);
  if (!errore && ::rename(nome.data(), fileName.c_str()) != 0) errore = UltimoErrore();
  if (errore) {
    ::unlink(nome.data());
    return errore;
  }
  return durata == Durata::Durevole ? FlushCartella(cartella) : std::error_code();
}

void WriteFileAtomicallyOrThrow(const std::string& fileName, std::string_view bytes, Durata durata) {
  if (WriteFileAtomically(fileName, bytes, durata))
    throw std::runtime_error("Impossibile scrivere il file " + fileName);
}

FileProvvisorio::FileProvvisorio(const std::string& fileName) : finale_(fileName) {
  provvisorio_ = CartellaEModello(fileName).second;
  Descrittore fd(::mkostemp(provvisorio_.data(), O_CLOEXEC));
  if (fd.get() < 0 || ::fchmod(fd.get(), ModoNuovoFile()) != 0) {
    if (fd.get() >= 0) ::unlink(provvisorio_.c_str());
    throw std::runtime_error("Impossibile scrivere il file " + fileName);
  }
}

FileProvvisorio::~FileProvvisorio() {
  if (!pubblicato_) ::unlink(provvisorio_.c_str());
}

std::error_code FileProvvisorio::Pubblica() {
  {
    Descrittore fd(::open(provvisorio_.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) return UltimoErrore();
  }
  // Never over a file already there: one that appeared since the temporary file was made is not ours.
  if (::renameat2(AT_FDCWD, provvisorio_.c_str(), AT_FDCWD, finale_.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return UltimoErrore();
    // A file system without the no-replace rename: a hard link fails just as well on an existing name.
    if (::link(provvisorio_.c_str(), finale_.c_str()) != 0) return UltimoErrore();
    ::unlink(provvisorio_.c_str());
  }
  pubblicato_ = true;
  return FlushCartella(CartellaEModello(finale_).first);
}

}  // namespace rovan
