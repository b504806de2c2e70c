// Feeds arbitrary answer lines to the texts the Info view, the cell log and the networks view
// make of them: the registration and operator lines, battery, signal, and the network code a
// user types. None may read past its line, loop or grow a text without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/identity.h"
#include "services/networks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // Every part comes from one field of at most 255 characters, and the wrapping is fixed.
  constexpr std::size_t kLongest = 2 * 255 + 16;
  const tavoli::RegistrationParts registration = tavoli::RegistrationTexts(line);
  if (registration.location.size() > kLongest) std::abort();
  const tavoli::OperatorParts op = tavoli::OperatorTexts(line);
  if (op.name.size() > 255) std::abort();
  if (tavoli::BatteryTextOf(line).size() > line.size() + 2) std::abort();
  if (tavoli::SignalTextOf(line).size() > 40) std::abort();
  const std::int32_t code = tavoli::NetworkCodeInText(line);
  if (code != 0 && (code < 0 || code > 99999)) std::abort();
  return 0;
}
