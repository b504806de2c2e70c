#include "link/port_error.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "texts/cp1250.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {

std::string PortErrorMessage(int result, std::string_view device) {
  if (result >= 0) return {};
  switch (result) {
    case kPortInvalidDevice:
      return "The device identifier is invalid or unsupported.";
    case kPortAlreadyOpen:
      return std::string(MessageText(213));
    case kPortBusy:
      return std::string(MessageText(212));
    case kPortNoQueues:
      return "The function cannot allocate the queues.";
    case kPortBadDefaults:
      return "The default parameters are in error.";
    case kPortUnavailable:
      return std::string(MessageText(211));
    case kPortBadByteSize:
      return "The specified byte size is invalid.";
    case kPortBadSpeed:
      return "The device's baud rate is unsupported.";
    case kPortAccessDenied:
      return std::string("Prístup k zariadeniu "_cp) + Utf8ToCp1250(device) +
             std::string(" zamietnutý (pridajte sa do skupiny dialout)"_cp);
    default: {
      if (result <= kPortSystemError - 1 && result >= kPortSystemErrorLast) {
        // The system's words in the user's language, as the C library has them (UTF-8).
        return Utf8ToCp1250(device) + ": " + Utf8ToCp1250(std::strerror(kPortSystemError - result));
      }
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08X", static_cast<uint32_t>(result));
      return std::string("Unknown error:") + hex;
    }
  }
}

bool PortErrorText(int result, std::string_view device, UserInterface& ui) {
  if (result >= 0) return false;
  ui.ShowError(PortErrorMessage(result, device));
  return true;
}

}  // namespace tavoli
