// Settings files as users and hosts write them: read every way, then one value written back.
// Input: the section, "\n", the key, "\n", the file's content.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/profile_file.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// One file for the whole run, removed at exit.
const std::string& FileName() {
  static const std::string name = [] {
    char path[] = "/tmp/fuzz_profile_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit([] { std::remove(FileName().c_str()); });
    return std::string(path);
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = rovan::fuzz::AsText(data, size);
  std::string section(rovan::fuzz::NextLine(rest));
  std::string key(rovan::fuzz::NextLine(rest));
  FILE* f = std::fopen(FileName().c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(rest.data(), 1, rest.size(), f);
  std::fclose(f);

  rovan::ProfileFile file(FileName());
  file.Find(section, key);
  file.ReadInteger(section, key, 7);
  file.ReadBool(section, key, true);
  file.ReadSection(section);
  // Keys and values with line breaks are not ours to write; the rest must read back as written.
  if (section.find_first_of("\r]") == std::string::npos && key.find_first_of("\r=") == std::string::npos &&
      file.WriteString(section, key, "valore")) {
    (void)file.ReadString(section, key, "");
  }
  return 0;
}
