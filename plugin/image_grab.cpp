/*
 * Gets a picture of the host's scene in one of two ways, each between its before and after events.
 * The host prints the view to the image file named in its settings file, or the render application
 * writes rovan.png into the temporary folder.
 */
#include "plugin/image_grab.h"

#include <filesystem>

#include "hostlink/host_link.h"
#include "hostlink/process_state.h"
#include "platform/profile_file.h"
#include "plugin/host_commands.h"

namespace rovan {

std::string PrelevaImmagineKalvor() {
  const HostLink& host = HostLink::Get();
  host.FireEvent(eventi::kPrimaStampa);
  host.Command(comandi::kStampaImmagine);
  // The name is read after the print command has run, so it is the file that print just wrote; it
  // is empty when the key is missing.
  std::string file = ProfileFile(host.HostIniFile()).ReadString("SettaggiStampa", "ultimoDis", "");
  host.FireEvent(eventi::kDopoStampa);
  return file;
}

std::string PrelevaImmagineOrvel() {
  const HostLink& host = HostLink::Get();
  // Without the host link this returns empty and fires no events.
  if (!host.available()) return {};
  host.FireEvent(eventi::kPrimaRender);
  const std::string file = CartellaTemporanea() + "rovan.png";
  std::error_code ignorato;  // a file that cannot be deleted is overwritten by the render, or reported missing
  // The old file is removed first, so that its existence after the command shows this render wrote
  // it.
  std::filesystem::remove(file, ignorato);
  std::string preset = host.ReadText("CMP_PRESETORVEL").value_or("");
  if (preset.empty()) preset = "rovan";
  host.Command(comandi::TPrint(file, preset));
  // The check comes before the after event, so any handler of that event cannot change the result.
  std::string risultato = std::filesystem::exists(file) ? file : std::string();
  host.FireEvent(eventi::kDopoRender);
  return risultato;
}

}  // namespace rovan
