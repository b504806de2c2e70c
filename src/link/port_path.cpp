#include "link/port_path.h"

#include <array>

namespace tavoli {

std::string DevicePathForPort(int port, const PortPathLookup& lookup) {
  static constexpr std::array<std::string_view, 8> kDefaults = {
      "/dev/ttyS0",   "/dev/ttyS1",   "/dev/ttyUSB0", "/dev/ttyUSB1",
      "/dev/ttyACM0", "/dev/ttyACM1", "/dev/rfcomm0", "/dev/ircomm0",
  };
  if (port < 1 || port > static_cast<int>(kDefaults.size())) return {};
  if (lookup) {
    const std::string key = "COM" + std::to_string(port);
    if (std::optional<std::string> path = lookup(key); path && !path->empty()) return *path;
  }
  return std::string(kDefaults[port - 1]);
}

}  // namespace tavoli
