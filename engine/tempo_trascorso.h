// The elapsed time of a restore as the host log shows it.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace rovan {

using Orologio = std::chrono::steady_clock;

// Seconds and milliseconds since inizio ("ss.zzz").
inline std::string Trascorso(Orologio::time_point inizio) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Orologio::now() - inizio).count();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%03d", static_cast<int>((ms / 1000) % 60), static_cast<int>(ms % 1000));
  return buf;
}

}  // namespace rovan
