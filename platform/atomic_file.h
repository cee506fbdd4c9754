// Files replaced whole: a reader, or the system after a crash, finds either the old content or the new,
// never a part of it.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace rovan {

// How long a replaced file must last. Durevole: flushed to disk, so that it survives a crash of the
// system whole. Sostituibile: for outputs made again on demand (pictures and files handed to the host):
// readers still find the old content or the new, but the flushes are spared, so after a crash of the
// system the file may be empty or short and is simply made again.
enum class Durata { Sostituibile, Durevole };

// Creates or replaces fileName with bytes. The bytes go to a temporary file of a name of its own in the
// same folder (so two writers never share it), every write checked, and that file is renamed over
// fileName; when durevole, the file is flushed to disk before the rename and the folder after it, so that
// the rename lasts too. A replaced file keeps its permissions; a new one gets those the process's umask
// gives.
// Success: an empty error code. Failure: the error of the call that failed, and the temporary file is gone;
// fileName is as it was, except when only the flush of the folder failed (the new content is then in
// place, but may not survive a crash).
[[nodiscard]] std::error_code WriteFileAtomically(const std::string& fileName, std::string_view bytes,
                                                  Durata durata = Durata::Durevole);
// The same, for files whose failure ends the operation: raises std::runtime_error with the message
// "Impossibile scrivere il file " + fileName, the one every failed write of the system shows.
void WriteFileAtomicallyOrThrow(const std::string& fileName, std::string_view bytes,
                                Durata durata = Durata::Durevole);

// A new file that is made under a name of its own beside its final name and comes into place only when
// whole, never over a file already there: until Pubblica, a reader (or the system after a crash) finds
// nothing at the final name, only a hidden "." + name + ".XXXXXX" beside it. The owner writes the file by
// its temporary name and closes what it opened on it before publishing. Destroyed unpublished, the
// temporary file goes.
class FileProvvisorio {
 public:
  // Creates the empty temporary file, with the permissions a new file gets. Throws std::runtime_error
  // "Impossibile scrivere il file " + fileName when it cannot be created.
  explicit FileProvvisorio(const std::string& fileName);
  ~FileProvvisorio();
  FileProvvisorio(const FileProvvisorio&) = delete;
  FileProvvisorio& operator=(const FileProvvisorio&) = delete;

  const std::string& Provvisorio() const { return provvisorio_; }
  // Flushes the file to disk, gives it its final name and flushes the folder. Empty on success; otherwise
  // the error of the call that failed (EEXIST when a file took the final name meanwhile), and the
  // temporary file is still there for the destructor to remove.
  [[nodiscard]] std::error_code Pubblica();

 private:
  std::string finale_;
  std::string provvisorio_;
  bool pubblicato_ = false;
};

}  // namespace rovan
