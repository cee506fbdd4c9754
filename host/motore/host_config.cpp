/*
 * Reads a settings file and applies it, section by section, to the process's single Host, on top
 * of what the host already holds. The order is paths and collection name, value tables, global
 * variables, fixed command answers, refusals, definition text, environment and library, and the
 * scene last. Every parser returns an error text, empty on success, and the first non-empty one
 * stops the whole run. Whatever was applied before that point stays applied. SceneReader creates
 * all objects before reading any of them, so lists of object numbers can refer to later objects.
 * kalvor_configure_host wraps ConfigureHost for C callers, turning exceptions into the error text
 * and a -1 result.
 */
#include "host/motore/host_config.h"

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>
#include <vector>

#include "host/motore/motore_host.h"
#include "host/text_buffer.h"
#include "platform/profile_file.h"
#include "platform/text_utils.h"

namespace kalvor {
namespace {

// The parts between separators, trimmed; empty parts are kept ("a," is "a" and "").
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  // Each pass takes the text from at up to the next separator, and when none is left the rest
  // becomes the last part. So "" gives one empty part, and "a,,b" gives "a", "" and "b".
  for (size_t at = 0;;) {
    const size_t end = text.find(sep, at);
    parts.push_back(rovan::Trim(text.substr(at, end == std::string::npos ? std::string::npos : end - at)));
    if (end == std::string::npos) return parts;
    at = end + 1;
  }
}

bool ParseFloat(const std::string& text, float& value) {
  // stof throws when there are no digits or the number overflows a float, and both cases end here
  // as false.
  try {
    size_t used = 0;
    value = std::stof(text, &used);
    // Trailing text is rejected: for "1.5x" stof uses 3 of 4 characters, so the call fails even
    // though value already holds 1.5.
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

// A variable's value written as N:<number>, T:<text> or P:<x>,<y>,<z>; an error text, or empty.
std::string ParseValue(const std::string& what, const std::string& written, VarValue& value) {
  // The type letter is compared exactly, so "n:1" is an error, and "N:" with an empty number fails
  // in ParseFloat.
  if (written.size() < 2 || written[1] != ':') return what + ": expected N:, T: or P:";
  const std::string text = written.substr(2);
  switch (written[0]) {
    case 'N': {
      float number = 0;
      if (!ParseFloat(text, number)) return what + ": not a number";
      value = number;
      return {};
    }
    case 'T':
      value = text;
      return {};
    case 'P': {
      // Split trims each part, so "P:1, 2 ,3" is accepted, while two or four parts are not.
      std::vector<std::string> xyz = Split(text, ',');
      std::array<float, 3> p{};
      if (xyz.size() != 3 || !ParseFloat(xyz[0], p[0]) || !ParseFloat(xyz[1], p[1]) || !ParseFloat(xyz[2], p[2]))
        return what + ": expected three numbers";
      value = p;
      return {};
    }
    default:
      return what + ": expected N:, T: or P:";
  }
}

// One overload per alternative of VarValue, so std::visit in ConfigureHost picks the setter
// matching the parsed type.
void SetGlobal(Host& host, const std::string& name, float value) { host.SetNumber(name, value); }
void SetGlobal(Host& host, const std::string& name, const std::string& value) { host.SetText(name, value); }
void SetGlobal(Host& host, const std::string& name, const std::array<float, 3>& p) {
  host.SetPoint(name, p[0], p[1], p[2]);
}

// Reads the scene sections: see host_config.h.
class SceneReader {
 public:
  // Holds references only, so the reader must not outlive ini or host; ConfigureHost uses it as a
  // temporary.
  SceneReader(const rovan::ProfileFile& ini, Host& host) : ini_(ini), host_(host) {}

  std::string Read() {
    int count = 0;
    // A missing Objects key reads as "0" and gives an empty scene rather than an error.
    if (!rovan::TryParseInt(ini_.ReadString("Scene", "Objects", "0"), count) || count < 0)
      return "scene: Objects expects a number of objects";
    // All objects are added before any section is read, so Children, LinkEnd and the scene lists
    // may name later numbers; objects_[n - 1] is object n.
    for (int n = 1; n <= count; ++n)
      objects_.push_back(host_.AddObject(ini_.ReadString(Section(n), "Name", "Oggetto" + std::to_string(n))));
    for (int n = 1; n <= count; ++n)
      if (std::string error = ReadObject(n); !error.empty()) return error;

    std::vector<rovan::TOggettoRec*> list;
    if (std::string error = Objects("scene: Selection", ini_.ReadString("Scene", "Selection", ""), list);
        !error.empty())
      return error;
    host_.SetSelection(list);
    if (std::string error = Objects("scene: Free", ini_.ReadString("Scene", "Free", ""), list); !error.empty())
      return error;
    host_.SetFreeObjects(list);
    // Current is applied only when the key exists; "Current=" sets no current object, and
    // "Current=1,2" is refused after parsing.
    if (auto current = ini_.Find("Scene", "Current")) {
      if (std::string error = Objects("scene: Current", *current, list); !error.empty()) return error;
      if (list.size() > 1) return "scene: Current names one object";
      host_.SetCurrentObject(list.empty() ? nullptr : list[0]);
    }
    // Each key of CollectionItems must itself be an integer index, for example "3=Anta".
    for (const std::string& key : ini_.ReadSection("CollectionItems")) {
      int index = 0;
      if (!rovan::TryParseInt(key, index)) return "collection item " + key + ": expected a number";
      host_.SetCollectionItem(index, ini_.ReadString("CollectionItems", key, ""));
    }
    return {};
  }

 private:
  static std::string Section(int n) { return "Object." + std::to_string(n); }

  // Object numbers separated by commas ("" is no object).
  std::string Objects(const std::string& what, const std::string& text, std::vector<rovan::TOggettoRec*>& out) {
    out.clear();
    if (rovan::Trim(text).empty()) return {};
    for (const std::string& part : Split(text, ',')) {
      int n = 0;
      // Numbers are 1-based and checked against the objects created: with Objects=2, both "0" and
      // "3" are errors.
      if (!rovan::TryParseInt(part, n) || n < 1 || n > static_cast<int>(objects_.size()))
        return what + ": no object " + part;
      out.push_back(objects_[n - 1]);
    }
    return {};
  }

  // "LinkEnd1=1,2,P" gives mode 1, object 2 and point "P"; an object part of "" or "0" leaves the
  // end without an object.
  std::string ReadEnd(const std::string& what, const std::string& text, LinkEnd& end) {
    std::vector<std::string> parts = Split(text, ',');
    std::vector<rovan::TOggettoRec*> object;
    if (parts.size() != 3 || !rovan::TryParseInt(parts[0], end.mode))
      return what + ": expected <mode>,<object>,<point>";
    if (!parts[1].empty() && parts[1] != "0") {
      if (std::string error = Objects(what, parts[1], object); !error.empty()) return error;
      end.object = object[0];
    }
    end.point = parts[2];
    return {};
  }

  std::string ReadObject(int n) {
    const std::string section = Section(n);
    const std::string what = "object " + std::to_string(n);
    rovan::TOggettoRec* obj = objects_[n - 1];
    if (auto flags = ini_.Find(section, "Flags")) {
      int value = 0;
      if (!rovan::TryParseInt(*flags, value)) return what + ": Flags expects an integer";
      // The integer is converted to the 32-bit flag word, so -1 becomes 0xFFFFFFFF.
      obj->flags = static_cast<uint32_t>(value);
    }
    std::vector<rovan::TOggettoRec*> children;
    if (std::string error = Objects(what + ": Children", ini_.ReadString(section, "Children", ""), children);
        !error.empty())
      return error;
    host_.SetChildren(obj, children);
    if (std::string error = ReadLink(section, what, obj); !error.empty()) return error;

    std::vector<std::string> relative;
    // Keys are matched on their lowercase form, so "VAR.x" counts too, but the variable name keeps
    // its written case.
    for (const std::string& key : ini_.ReadSection(section)) {
      const std::string value = ini_.ReadString(section, key, "");
      const std::string lower = rovan::LowerAscii(key);
      if (lower.starts_with("relative.")) {
        // Relative lines are gathered in section order and handed to the host in one call after
        // the loop.
        relative.push_back(value);
        continue;
      }
      const bool own = lower.starts_with("own.");
      if (!own && !lower.starts_with("var.")) continue;
      // Both prefixes are four characters long, so one substr serves both.
      const std::string name = key.substr(4);  // after "Own." or "Var."
      VarValue v;
      if (std::string error = ParseValue(what + " variable " + name, value, v); !error.empty()) return error;
      if (own) host_.AddOwnVariable(obj, name, v);
      else host_.SetObjectVariable(obj, name, v);
    }
    if (!relative.empty()) host_.SetRelativeRecords(obj, relative);
    return {};
  }

  std::string ReadLink(const std::string& section, const std::string& what, rovan::TOggettoRec* obj) {
    auto kind = ini_.Find(section, "Link");
    // Without a Link key, the LinkPoints and LinkEnd keys are not read at all.
    if (!kind) return {};
    ObjectLink link;
    std::vector<std::string> parts = Split(*kind, ',');
    // "Link=2" gives kind 2 with collection index 0, and "Link=1,3" gives index 3.
    if (parts.empty() || parts.size() > 2 || !rovan::TryParseInt(parts[0], link.kind) ||
        (parts.size() == 2 && !rovan::TryParseInt(parts[1], link.collectionIndex)))
      return what + ": Link expects <kind>[,<collection index>]";
    // A missing LinkPoints defaults to ",", which splits into two empty names and passes.
    std::vector<std::string> points = Split(ini_.ReadString(section, "LinkPoints", ","), ',');
    if (points.size() != 2) return what + ": LinkPoints expects <name>,<name>";
    link.topologyPoint1 = points[0];
    link.topologyPoint2 = points[1];
    // An end without its key keeps LinkEnd's defaults: mode 0, no object, empty point.
    if (auto end = ini_.Find(section, "LinkEnd1"))
      if (std::string error = ReadEnd(what + ": LinkEnd1", *end, link.first); !error.empty()) return error;
    if (auto end = ini_.Find(section, "LinkEnd2"))
      if (std::string error = ReadEnd(what + ": LinkEnd2", *end, link.second); !error.empty()) return error;
    host_.SetLink(obj, link);
    return {};
  }

  const rovan::ProfileFile& ini_;
  Host& host_;
  std::vector<rovan::TOggettoRec*> objects_;
};

}  // namespace

std::string ConfigureHost(const std::string& fileName) {
  // Checked first because reading a missing file would not otherwise be reported as an error.
  if (!std::filesystem::is_regular_file(fileName)) return "no such file: " + fileName;
  const rovan::ProfileFile ini(fileName);
  // No Reset is done: settings the file does not mention keep their current values.
  Host& host = Host::Instance();

  if (auto v = ini.Find("Paths", "Base")) host.SetBasePath(*v);
  if (auto v = ini.Find("Paths", "DocRoot")) host.SetDocRoot(*v);
  if (auto v = ini.Find("Paths", "IniFile")) host.SetIniFile(*v);
  if (auto v = ini.Find("Collection", "Name")) host.SetCollectionName(*v);

  for (const std::string& table : ini.ReadSection("ValueTables")) {
    ValueEntries entries;
    // Empty entries are skipped, so a trailing ';' is allowed. Each entry splits at its first
    // colon, so "1.5:a:b" gives 1.5 and the label "a:b".
    for (const std::string& entry : Split(ini.ReadString("ValueTables", table, ""), ';')) {
      if (entry.empty()) continue;
      size_t colon = entry.find(':');
      float number = 0;
      if (colon == std::string::npos || !ParseFloat(entry.substr(0, colon), number))
        return "value table " + table + ": expected <number>:<label>";
      entries.push_back({number, entry.substr(colon + 1)});
    }
    host.AddValueTable(table, entries);
  }
  for (const std::string& name : ini.ReadSection("Variables")) {
    VarValue value;
    std::string error = ParseValue("variable " + name, ini.ReadString("Variables", name, ""), value);
    if (!error.empty()) return error;
    std::visit([&](const auto& v) { SetGlobal(host, name, v); }, value);
  }
  for (const std::string& verb : ini.ReadSection("Commands")) {
    int result = 0;
    if (!rovan::TryParseInt(ini.ReadString("Commands", verb, ""), result))
      return "command " + verb + ": expected an integer result";
    // The lambda captures result by value and ignores the line, so every line of that verb gets
    // the same answer.
    host.SetCommandHandler(verb, [result](const std::string&) { return result; });
  }
  for (const std::string& name : ini.ReadSection("Refuse"))
    if (ini.ReadBool("Refuse", name, false)) host.Refuse(name);
  if (auto definition = ini.Find("Definition", "File")) {
    // Binary mode keeps the file's bytes, such as "\r\n", exactly as written.
    std::ifstream in(*definition, std::ios::binary);
    if (!in) return "definition: cannot read " + *definition;
    host.SetDefinitionText({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  // The last argument 1 overwrites any RAVADE_DATI already in the environment.
  if (auto dati = ini.Find("Ravade", "Data")) setenv("RAVADE_DATI", dati->c_str(), 1);
  if (auto libreria = ini.Find("Ravade", "Library")) {
    // Kept as a library the host itself links is: never unloaded, so no handle needs an owner.
    void* h = dlopen(libreria->c_str(), RTLD_NOW | RTLD_NODELETE);
    if (h == nullptr) return "ravade: cannot load " + *libreria + ": " + dlerror();
    dlclose(h);
  }
  // The scene is read last, and its result is the function's result.
  return SceneReader(ini, host).Read();
}

}  // namespace kalvor

int32_t kalvor_configure_host(const char* file_name, char* error, int32_t error_size) {
  std::string wrong;
  try {
    wrong = kalvor::ConfigureHost(std::string(kalvor::TextOf(file_name)));
  } catch (const std::exception& e) {  // no exception crosses into a C caller
    wrong = e.what();
  }
  kalvor::CopyToBuffer(wrong, error, error_size);
  // The return value is decided by the error text alone, so an exception also yields -1.
  return wrong.empty() ? 0 : -1;
}
