// Which device file each of the eight COM slots of the settings stands for.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

// Looks up a key of the INI section `Ports` ("COM1" ... "COM8"); nullopt when it is not set.
using PortPathLookup = std::function<std::optional<std::string>(std::string_view key)>;

// Returns the device path of COM slot `port` (1-8): the `Ports` override when the lookup
// gives a non-empty one, else the default (/dev/ttyS0, /dev/ttyS1, /dev/ttyUSB0, /dev/ttyUSB1,
// /dev/ttyACM0, /dev/ttyACM1, /dev/rfcomm0, /dev/ircomm0). A slot outside 1-8 has no device
// and gives "" (opening it then fails as a missing device).
// DevicePathForPort(3, {}) is "/dev/ttyUSB0".
std::string DevicePathForPort(int port, const PortPathLookup& lookup = {});

}  // namespace tavoli
