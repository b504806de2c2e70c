#include "services/binary_objects.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "link/phone_link.h"
#include "link/reply_parser.h"
#include "texts/ascii.h"
#include "texts/message_text.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

constexpr int kReadTimeout = 1000;   // hundredths: an object comes in several segments
constexpr int kWriteTimeout = 1500;  // hundredths: the phone stores each segment before OK
constexpr int kAttempts = 3;
constexpr std::size_t kSegmentBytes = 119;
constexpr std::size_t kSegmentDivisor = 120;  // n = length / 120 + 1
constexpr char kCtrlZ = 0x1A;                 // ends the data after the prompt
constexpr std::string_view kPrompt = "> ";
constexpr int kMessageCannotWrite = 5;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Logos and melodies are big enough for the user to want to see them move.
bool ShowsProgress(BinaryObjectType type) {
  return type == BinaryObjectType::kBmp || type == BinaryObjectType::kMid;
}

std::size_t Slot(BinaryObjectType type) {
  switch (type) {
    case BinaryObjectType::kBmp:
      return 0;
    case BinaryObjectType::kMid:
      return 1;
    case BinaryObjectType::kVcs:
      return 2;
    case BinaryObjectType::kVcf:
      return 3;
  }
  return 0;
}

bool IsKind(BinaryObjectType type) {
  return BinaryObjectTypeFromValue(static_cast<int>(type)).has_value();
}

// Asks the phone once more when it has not named the kind yet.
bool KindAvailable(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type) {
  if (!IsKind(type)) return false;
  if (!caps.Has(type)) ProbeBinaryObjects(link, caps);
  return caps.Has(type);
}

std::string ObjectCommand(std::string_view verb, BinaryObjectType type, int index) {
  std::string command = "AT^SBN";
  command.append(verb);
  command.push_back('=');
  command.append(BinaryObjectWireName(type));
  command.push_back(',');
  command.append(std::to_string(index));
  return command;
}

std::string Progress(int segment, int segments) {
  return std::to_string(segment) + "/" + std::to_string(segments);
}

void PutHex(std::string_view bytes, char* out) {
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    *out++ = kHexDigits[c >> 4];
    *out++ = kHexDigits[c & 0x0F];
  }
}

// The segment's bytes as upper-case hex and Ctrl-Z, after the prompt, then the wait for OK.
// The hex of a segment of more than 200 bytes does not fit OutBuffer with its Ctrl-Z (the last
// segment of a big object carries all the rest): its hex goes ahead as plain text in pieces,
// and only the Ctrl-Z through OutBuffer, which ends the data exactly as the one-block write.
Reply SendSegment(PhoneLink& link, std::string_view bytes) {
  auto out = link.OutBuffer();
  if (2 * bytes.size() + 1 <= out.size()) {
    PutHex(bytes, out.data());
    out[2 * bytes.size()] = kCtrlZ;
    return link.ExecuteRaw(static_cast<int>(2 * bytes.size() + 1));
  }
  // WriteText passes its text through OutBuffer, so the pieces are made outside it.
  std::array<char, PhoneLink::kBufferSize - 1> piece;
  constexpr std::size_t kPieceBytes = piece.size() / 2;
  for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes) {
    const std::string_view part = bytes.substr(at, kPieceBytes);
    PutHex(part, piece.data());
    link.WriteText({piece.data(), 2 * part.size()});
  }
  out[0] = kCtrlZ;
  return link.ExecuteRaw(1);
}

// One attempt: every segment, each after its own prompt; false at the first that fails.
bool WriteSegments(PhoneLink& link, BinaryObjectType type, int index, std::string_view data) {
  const SegmentPlan plan = PlanSegments(data.size());
  const std::string command_start = ObjectCommand("W", type, index) + ",";
  std::size_t offset = 0;
  for (int segment = 1; segment <= plan.count; ++segment) {
    if (ShowsProgress(type)) link.ShowProgress(Progress(segment, plan.count));
    link.SetPrompt(kPrompt);
    const Reply prompt =
        link.Execute(command_start + std::to_string(segment) + "," + std::to_string(plan.count));
    link.SetPrompt({});
    if (!prompt.ok()) {
      link.SetReinitPending(true);
      return false;
    }
    const std::size_t length =
        segment < plan.count ? kSegmentBytes : static_cast<std::size_t>(plan.last_length);
    // A card that the phone refuses is told once, after the last attempt, not per segment.
    UserInterface& ui = link.ui();
    const bool boxes = ui.error_boxes_enabled();
    if (type == BinaryObjectType::kVcf) ui.set_error_boxes_enabled(false);
    const Reply stored = SendSegment(link, data.substr(offset, length));
    ui.set_error_boxes_enabled(boxes);
    if (!stored.ok()) {
      link.SetReinitPending(true);
      return false;
    }
    offset += length;
  }
  return true;
}

}  // namespace

std::optional<BinaryObjectType> BinaryObjectTypeFromValue(int value) {
  switch (value) {
    case 0:
      return BinaryObjectType::kBmp;
    case 1:
      return BinaryObjectType::kMid;
    case 2:
      return BinaryObjectType::kVcs;
    case 4:
      return BinaryObjectType::kVcf;
    default:
      return std::nullopt;
  }
}

std::optional<BinaryObjectType> BinaryObjectTypeFromName(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  for (BinaryObjectType type : {BinaryObjectType::kBmp, BinaryObjectType::kMid,
                                BinaryObjectType::kVcs, BinaryObjectType::kVcf}) {
    const std::string_view wire = BinaryObjectWireName(type);
    if (upper == wire.substr(1, wire.size() - 2)) return type;
  }
  return std::nullopt;
}

std::string_view BinaryObjectWireName(BinaryObjectType type) {
  switch (type) {
    case BinaryObjectType::kBmp:
      return "\"BMP\"";
    case BinaryObjectType::kMid:
      return "\"MID\"";
    case BinaryObjectType::kVcs:
      return "\"VCS\"";
    case BinaryObjectType::kVcf:
      return "\"VCF\"";
  }
  return {};
}

std::uint8_t BinaryObjectBit(BinaryObjectType type) {
  return IsKind(type) ? static_cast<std::uint8_t>(1u << static_cast<unsigned>(type)) : 0;
}

Range BinaryObjectCaps::RangeOf(BinaryObjectType type) const {
  return Has(type) ? ranges[Slot(type)] : Range{};
}

void BinaryObjectCaps::Set(BinaryObjectType type, Range range) {
  if (!IsKind(type)) return;
  kinds |= BinaryObjectBit(type);
  ranges[Slot(type)] = range;
}

BinaryObjectCaps ParseBinaryObjectCaps(std::string_view reply) {
  BinaryObjectCaps caps;
  int pos = 0;
  for (;;) {
    const std::string_view group = NextGroup(reply, pos);
    if (group.empty()) break;
    const std::string upper = AsciiUpper(group);
    Range range;
    const std::size_t open = upper.find('(');
    const std::size_t close = upper.find(')');
    if (open != std::string::npos && close != std::string::npos) {
      const std::size_t from = open + 1;
      range = ParseRange(close > from ? std::string_view(upper).substr(from, close - from)
                                      : std::string_view{});
    }
    // A group names one kind; the names are checked one after the other as the phone may
    // list them in any order.
    for (BinaryObjectType type : {BinaryObjectType::kBmp, BinaryObjectType::kMid,
                                  BinaryObjectType::kVcs, BinaryObjectType::kVcf}) {
      const std::string_view wire = BinaryObjectWireName(type);
      if (upper.find(wire.substr(1, wire.size() - 2)) != std::string::npos) caps.Set(type, range);
    }
  }
  return caps;
}

void ProbeBinaryObjects(PhoneLink& link, BinaryObjectCaps& caps) {
  if (!link.ExtendedCommands()) return;
  link.Execute("AT^SBNR=?");
  caps = ParseBinaryObjectCaps(link.Store());
}

SegmentPlan PlanSegments(std::size_t length) {
  SegmentPlan plan;
  plan.count = static_cast<int>(length / kSegmentDivisor + 1);
  plan.last_length = static_cast<int>(length - (plan.count - 1) * kSegmentBytes);
  return plan;
}

std::size_t CollectObjectSegments(std::string_view reply, bool ended_ok, std::span<char> buffer,
                                  const std::function<void(int, int)>& on_segment) {
  const auto size = static_cast<int>(reply.size());
  std::size_t stored = 0;
  int pos = 0;
  for (;;) {
    const std::string_view header = NextLine(reply, pos);
    while (pos < size && IsLineEnd(reply[pos])) ++pos;
    int field = 1;
    NextField(header, field);   // the kind, as asked
    NextNumber(header, field);  // the index, as asked
    const int32_t segment = NextNumber(header, field);
    const int32_t segments = NextNumber(header, field);
    if (segments <= 0) break;
    if (on_segment) on_segment(segment, segments);
    // The data line: hex pairs up to the line end (a stray character ends it too).
    while (pos + 1 < size && !IsLineEnd(reply[pos])) {
      const int high = HexValue(reply[pos]);
      const int low = HexValue(reply[pos + 1]);
      if (high < 0 || low < 0) break;
      if (stored < buffer.size()) buffer[stored++] = static_cast<char>(high * 16 + low);
      pos += 2;
    }
    if (segment == segments || !ended_ok) break;
  }
  return stored;
}

Answer<std::size_t> ReadBinaryObject(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type,
                                     int index, std::span<char> buffer) {
  if (!link.ExtendedCommands() || !KindAvailable(link, caps, type)) {
    return {0, ReplyStatus::kError};
  }
  ScopedReplyTimeout patience(link, kReadTimeout);
  const Reply reply = link.Execute(ObjectCommand("R", type, index));
  std::function<void(int, int)> progress;
  if (ShowsProgress(type)) {
    progress = [&link](int segment, int segments) {
      link.ShowProgress(Progress(segment, segments));
    };
  }
  return {CollectObjectSegments(reply.lines, reply.ok(), buffer, progress), reply.status};
}

std::size_t WriteBinaryObject(PhoneLink& link, BinaryObjectCaps& caps, BinaryObjectType type,
                              int index, std::string_view data, bool* succeeded) {
  if (succeeded != nullptr) *succeeded = false;
  if (!link.ExtendedCommands() || !KindAvailable(link, caps, type)) return 0;
  ScopedReplyTimeout patience(link, kWriteTimeout);
  const std::string erase = ObjectCommand("W", type, index) + ",0";
  if (data.empty()) {
    const bool erased = link.Execute(erase).ok();
    // Whatever the phone made of it, the next command starts from a known state.
    link.SetReinitPending(true);
    if (succeeded != nullptr) *succeeded = erased;
    return 0;
  }
  bool written = false;
  for (int attempt = 0; attempt < kAttempts && !written; ++attempt) {
    // A card goes into an empty slot, whatever an earlier card or a failed attempt left there.
    if (type == BinaryObjectType::kVcf) link.Execute(erase);
    written = WriteSegments(link, type, index, data);
  }
  if (!written) {
    link.ui().ShowError(std::string(MessageText(kMessageCannotWrite)) +
                        " ID=" + std::to_string(index));
  }
  if (succeeded != nullptr) *succeeded = written;
  return data.size();
}

}  // namespace tavoli
