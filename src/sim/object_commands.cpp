// The maker's binary objects. AT^SBNR="vcs",3 answers each 176-byte segment with a header
// ^SBNR: "vcs",3,<segment>,<segments> and a line of upper-case hex, then OK once; an empty
// slot answers OK alone. AT^SBNW="bmp",0,<segment>,<segments> prompts "> " for the segment's
// hex, ended by Ctrl-Z; segments come in order and the object takes the slot with the last.
// AT^SBNW="vcs",5,0 empties a slot.
#include <cctype>
#include <string>

#include "sim/command_families.h"
#include "sim/phone_contents.h"

namespace phonesim {
namespace {

constexpr std::size_t kReadSegmentBytes = 176;  // what the real phones send per segment
constexpr std::size_t kWriteSegmentMax = 508;   // the most a written segment may carry
constexpr std::string_view kInvalidData = "INV CHAR IN TEXT";  // the phone's own capitals

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

std::string KindList(const ObjectStore& objects) {
  std::string list;
  for (const ObjectKind& k : objects.kinds) {
    if (!list.empty()) list += ",";
    list +=
        "(\"" + k.kind + "\",(" + std::to_string(k.lowest) + "-" + std::to_string(k.highest) + "))";
  }
  return list;
}

void RefuseData(PhoneState& state, ReplyWriter& reply) {
  // With numeric or plain error reports the phone says what 07.07 says for it.
  if (state.line.error_mode == 2)
    return reply.FinalText("+CME ERROR: " + std::string(kInvalidData));
  reply.Error(kInvalidTextChars);
}

// The kind and the index of the command's first two parameters, checked against the store.
const ObjectKind* Slot(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply, int* index) {
  const auto kind_name = cmd.Text(0);
  const auto number = cmd.Number(1);
  if (!kind_name || !number) {
    reply.Error(kOperationNotAllowed);
    return nullptr;
  }
  const ObjectKind* kind = FindObjectKind(state.data.objects, *kind_name);
  if (kind == nullptr) {
    reply.Error(kOperationNotSupported);
    return nullptr;
  }
  if (*number < kind->lowest || *number > kind->highest) {
    reply.Error(kInvalidIndex);
    return nullptr;
  }
  *index = static_cast<int>(*number);
  return kind;
}

void ReadObject(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return reply.Line("^SBNR: " + KindList(state.data.objects));
  if (cmd.form != CommandForm::kSet || cmd.Count() != 2) return reply.Error();
  int index = 0;
  const ObjectKind* kind = Slot(cmd, state, reply, &index);
  if (kind == nullptr) return;
  const BinaryObject* object = FindObject(state.data.objects, kind->kind, index);
  if (object == nullptr) return;  // an empty slot: OK alone
  const std::string_view bytes = object->bytes;
  const std::size_t segments = (bytes.size() + kReadSegmentBytes - 1) / kReadSegmentBytes;
  const std::string header = "^SBNR: \"" + Lower(kind->kind) + "\"," + std::to_string(index) + ",";
  for (std::size_t s = 0; s < segments; ++s) {
    reply.Line(header + std::to_string(s + 1) + "," + std::to_string(segments));
    reply.Line(Hex(bytes.substr(s * kReadSegmentBytes, kReadSegmentBytes)));
  }
}

// The hex of one segment, line ends skipped; false for anything else.
bool DecodeSegment(std::string_view data, std::string* bytes) {
  int high = -1;
  for (char c : data) {
    if (c == '\r' || c == '\n') continue;
    const int v = HexValue(c);
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      bytes->push_back(static_cast<char>(high * 16 + v));
      high = -1;
    }
  }
  return high < 0;
}

void TakeSegment(std::string_view data, PhoneState& state, ReplyWriter& reply) {
  ObjectUpload& upload = state.object_upload;
  std::string bytes;
  if (!DecodeSegment(data, &bytes) || bytes.empty()) {
    upload = ObjectUpload{};
    return RefuseData(state, reply);
  }
  if (bytes.size() > kWriteSegmentMax) {
    upload = ObjectUpload{};
    return reply.Error(kTextTooLong);
  }
  upload.bytes += bytes;
  if (++upload.next <= upload.segments) return;
  ObjectStore& objects = state.data.objects;
  if (BinaryObject* object = FindObject(objects, upload.kind, upload.index)) {
    object->bytes = std::move(upload.bytes);
  } else {
    objects.stored.push_back({upload.kind, upload.index, std::move(upload.bytes)});
  }
  upload = ObjectUpload{};
}

void WriteObject(const AtCommand& cmd, PhoneState& state, ReplyWriter& reply) {
  if (cmd.form == CommandForm::kTest) return reply.Line("^SBNW: " + KindList(state.data.objects));
  if (cmd.form != CommandForm::kSet || cmd.Count() < 3 || cmd.Count() > 4) return reply.Error();
  int index = 0;
  const ObjectKind* kind = Slot(cmd, state, reply, &index);
  if (kind == nullptr) return;
  const auto segment = cmd.Number(2);
  ObjectUpload& upload = state.object_upload;
  if (cmd.Count() == 3) {
    if (segment != 0) return reply.Error(kOperationNotAllowed);
    ObjectStore& objects = state.data.objects;
    std::erase_if(objects.stored, [&](const BinaryObject& o) {
      return o.index == index && Lower(o.kind) == Lower(kind->kind);
    });
    upload = ObjectUpload{};
    return;
  }
  const auto segments = cmd.Number(3);
  if (!segment || !segments || *segment < 1 || *segment > *segments) {
    return reply.Error(kOperationNotAllowed);
  }
  if (*segment == 1) {
    upload = ObjectUpload{kind->kind, index, static_cast<int>(*segments), 1, {}};
  } else if (upload.kind != kind->kind || upload.index != index || upload.segments != *segments ||
             upload.next != *segment) {
    upload = ObjectUpload{};
    return reply.Error(kOperationNotAllowed);  // segments come in order, one object at a time
  }
  reply.Prompt(TakeSegment);
}

}  // namespace

void RegisterObjectCommands(CommandTable& table) {
  table.Add("^SBNR", ReadObject);
  table.Add("^SBNW", WriteObject);
}

}  // namespace phonesim
