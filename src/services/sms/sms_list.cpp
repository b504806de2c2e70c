#include "services/sms/sms_list.h"

#include <algorithm>
#include <cstring>

namespace tavoli {

bool SmsMessageLess(const SmsMessage& a, const SmsMessage& b) {
  if (a.storage != b.storage) return a.storage < b.storage;
  if (a.status != b.status) return a.status < b.status;
  if (const int c = a.sort_key.compare(b.sort_key); c != 0) return c < 0;
  return a.index < b.index;
}

SmsKeyedOrder::Key SmsKeyedOrder::KeyOf(const SmsMessage& m) const {
  Key key{m.storage, m.status, 0, {}, m.index};
  key.key_length = static_cast<std::uint8_t>(std::min(m.sort_key.size(), kKeyPrefix + 1));
  std::memcpy(key.key.data(), m.sort_key.data(), std::min(m.sort_key.size(), kKeyPrefix));
  return key;
}

// The same order as SmsMessageLess. Zero-padded prefixes compare as the texts do (bytes as
// unsigned, as std::string does); equal prefixes of short keys leave the shorter key first.
bool SmsKeyedOrder::Less(const Key& a, const SmsMessage& a_message, const Key& b,
                         const SmsMessage& b_message) const {
  if (a.storage != b.storage) return a.storage < b.storage;
  if (a.status != b.status) return a.status < b.status;
  if (const int c = std::memcmp(a.key.data(), b.key.data(), kKeyPrefix); c != 0) return c < 0;
  if (a.key_length > kKeyPrefix && b.key_length > kKeyPrefix) {
    if (const int c = a_message.sort_key.compare(b_message.sort_key); c != 0) return c < 0;
  } else if (a.key_length != b.key_length) {
    return a.key_length < b.key_length;
  }
  return a.index < b.index;
}

}  // namespace tavoli
