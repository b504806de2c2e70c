// Feeds arbitrary listing lines to the PDU decoder and joins what comes out: nothing a phone
// lists may make it read past the line or build texts longer than their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/sms/sms_joining.h"
#include "services/sms/sms_pdu_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first octet plays the listed length, the second the status; the rest is the line.
  const int listed = data[0];
  const std::uint8_t status = data[1] & 0x03;
  const std::string_view line(reinterpret_cast<const char*>(data + 2), size - 2);
  tavoli::SmsList list;
  for (int i = 0; i < 3; ++i) {
    tavoli::SmsMessage m =
        tavoli::DecodeSmsPdu(status, i, tavoli::SmsStorage::kSm, line, listed * 2 - i);
    if (m.address.size() > 32 || m.service_centre.size() > 32 || m.part_text.size() > 255 ||
        m.user_data_header.size() > 255) {
      std::abort();
    }
    list.Insert(std::move(m));
  }
  tavoli::JoinSmsParts(list);
  return 0;
}
