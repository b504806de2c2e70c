#include "session/app_context.h"

#include <utility>

namespace tavoli {

AppContext::AppContext(Settings initial_settings, SerialPort& serial_port, Clock& run_clock,
                       UserInterface& user_interface)
    : settings(std::move(initial_settings)),
      port(serial_port),
      clock(run_clock),
      ui(user_interface),
      link(serial_port, run_clock, user_interface),
      connection(link, [this] { return ConnectionTarget(); }) {
  connection.SetOnChanged([this] { session.TellConnectionChanged(); });
}

ConnectTarget AppContext::ConnectionTarget() const {
  ConnectTarget target;
  target.device =
      device_override.empty() ? settings.DevicePathForPort(settings.port) : device_override;
  target.speed = speed_override > 0 ? speed_override : settings.speed;
  return target;
}

}  // namespace tavoli
