/*
 * Opens the settings file lazily in one shared slot and stores form geometry in it, one section
 * per form name. Every read or write goes through FileImpostazioni. ReleaseFileImpostazioni drops
 * the object, and the next use opens it again under a freshly computed name.
 */
#include "hostlink/settings.h"

#include <memory>

#include "hostlink/host_link.h"
#include "platform/process_lifetime.h"
#include "platform/system_paths.h"

namespace rovan {
namespace {

std::unique_ptr<ProfileFile>& SettingsSlot() {
  static PerProcess<std::unique_ptr<ProfileFile>> file;
  return *file;
}

std::string SettingsFileName() {
  // A host that refuses IKalvorPaths gives no base folder: an empty one would leave a relative name.
  std::string folder = HostLink::Get().BasePath();
  if (folder.empty()) folder = ExecutableFolder();
  return IncludeTrailingDelimiter(folder) + "rovan.ini";
}

}  // namespace

ProfileFile& FileImpostazioni() {
  auto& file = SettingsSlot();
  if (!file) file = std::make_unique<ProfileFile>(SettingsFileName());
  return *file;
}

void ReleaseFileImpostazioni() { SettingsSlot().reset(); }

void CaricaPosizioneForm(const std::string& name, FormGeometry& form, int screenWidth, int screenHeight,
                         bool conDimensioni) {
  ProfileFile& ini = FileImpostazioni();
  int top = ini.ReadInteger(name, "Top", -1);
  int left = ini.ReadInteger(name, "Left", -1);
  // A stored 0 counts as missing, like the -1 default. Example: Top 600, form height 300 and
  // screen height 768 give top 468.
  if (top > 0 && left > 0) {
    form.top = top < screenHeight - form.height ? top : screenHeight - form.height;
    form.left = left < screenWidth - form.width ? left : screenWidth - form.width;
  }
  if (!conDimensioni) return;
  // The size is read after the position was clamped, so the clamp used the form's size from before
  // this call.
  int height = ini.ReadInteger(name, "Height", -1);
  int width = ini.ReadInteger(name, "Width", -1);
  if (height > 10 && width > 10) {
    form.height = height;
    form.width = width;
  }
}

void SalvaPosizioneForm(const std::string& name, const FormGeometry& form, bool conDimensioni) {
  ProfileFile& ini = FileImpostazioni();
  ini.WriteInteger(name, "Top", form.top);
  ini.WriteInteger(name, "Left", form.left);
  if (!conDimensioni) return;
  ini.WriteInteger(name, "Height", form.height);
  ini.WriteInteger(name, "Width", form.width);
}

}  // namespace rovan
