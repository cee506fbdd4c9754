// Settings files as users and hosts write them: read every way, then one value written back.
// Input: the section, "\n", the key, "\n", the file's content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/profile_file.h"
#include "platform/text_utils.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest = rovan::fuzz::AsText(data, size);
  std::string section(rovan::fuzz::NextLine(rest));
  std::string key(rovan::fuzz::NextLine(rest));
  rovan::ProfileFile file(rovan::fuzz::WriteRunFile(rest));
  file.Find(section, key);
  file.ReadInteger(section, key, 7);
  file.ReadBool(section, key, true);
  file.ReadSection(section);
  // Only names a settings file can hold must read back as written: stored names are trimmed, a line
  // starting with "[" is a section, "]" ends a section's name, "=" ends a key's, and "\r" ends a line.
  const bool writable = !section.empty() && section == rovan::Trim(section) &&
                        section.find_first_of("\r\n]") == std::string::npos && !key.empty() &&
                        key == rovan::Trim(key) && !key.starts_with('[') &&
                        key.find_first_of("\r\n=") == std::string::npos;
  if (writable && file.WriteString(section, key, "valore") && file.ReadString(section, key, "") != "valore") {
    __builtin_trap();
  }
  return 0;
}
