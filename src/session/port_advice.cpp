#include "session/port_advice.h"

#include "link/port_error.h"
#include "texts/cp1250.h"

namespace tavoli {

std::optional<std::string> PortSetupAdvice(int open_result, std::string_view device) {
  const std::string path = Utf8ToCp1250(device);
  std::string reason;
  std::string fix;
  switch (open_result) {
    case kPortUnavailable:
      reason = std::string(
          "Zariadenie neexistuje: kábel alebo adaptér nie je pripojený, "
          "alebo port vedie na iné zariadenie."_cp);
      fix = std::string(
          "Pripojte kábel (adaptér USB sa zvyčajne ohlási ako /dev/ttyUSB0 alebo "
          "/dev/ttyACM0; príkaz \"ls /dev/ttyUSB* /dev/ttyACM*\" ho ukáže)."_cp);
      break;
    case kPortInvalidDevice:
      reason = std::string("Zariadenie nie je sériový port."_cp);
      fix = std::string("Vyberte sériový port telefónu."_cp);
      break;
    case kPortAccessDenied:
      reason = std::string("Nemáte právo zariadenie čítať a zapisovať."_cp);
      fix = std::string(
          "Pridajte sa do skupiny dialout (sudo adduser $USER dialout) a prihláste sa "
          "znova."_cp);
      break;
    default:
      return std::nullopt;
  }
  std::string text = std::string("Telefón sa nepodarilo pripojiť na "_cp) + path + ".\n\n" +
                     reason + "\n\n" + fix + "\n\n" +
                     std::string(
                         "Iný port vyberiete v ponuke Nastavenia > Komunikácie, "
                         "alebo pre jedno spustenie: tavoli --device /dev/ttyUSB0."_cp);
  return text;
}

}  // namespace tavoli
