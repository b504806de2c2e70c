#include "sim/scenario.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/phone_contents.h"
#include "sim/sms_storage.h"

namespace phonesim {

// Every struct of the scenario is described once, by a Bind function that names each field
// with its JSON key; the same description reads a file (JsonReader) and writes one
// (JsonWriter), so a new field is one line here and cannot be forgotten on either side.

namespace {

// Bytes kept as hexadecimal in JSON (raw garbage the phone sends).
struct HexField {
  std::string* bytes;
};

// The echo mode by its name in JSON.
struct EchoField {
  EchoMode* mode;
};

}  // namespace

template <class Io>
static void BindTrigger(Io& io, Trigger& x) {
  io("after_command", x.after_command);
  io("before_reply", x.before_reply);
  io("at_ms", x.at_ms);
  io("at_byte", x.at_byte);
  io("every", x.every);
}

template <class Io>
static void Bind(Io& io, Identity& x) {
  io("maker", x.maker);
  io("model", x.model);
  io("firmware", x.firmware);
  io("imei", x.imei);
  io("imsi", x.imsi);
  io("iccid", x.iccid);
}

template <class Io>
static void Bind(Io& io, DeviceStatus& x) {
  io("battery_connection", x.battery_connection);
  io("battery_charge", x.battery_charge);
  io("rssi", x.rssi);
  io("ber", x.ber);
}

template <class Io>
static void Bind(Io& io, CellMove& x) {
  BindTrigger(io, x.when);
  io("registration", x.registration);
  io("lac", x.lac);
  io("ci", x.ci);
}

template <class Io>
static void Bind(Io& io, Network& x) {
  io("registration", x.registration);
  io("lac", x.lac);
  io("ci", x.ci);
  io("operator", x.operator_name);
  io("operator_short", x.operator_short);
  io("operator_code", x.operator_code);
  io("selection_mode", x.selection_mode);
  io("moves", x.moves);
}

template <class Io>
static void Bind(Io& io, SimCard& x) {
  io("pin_enabled", x.pin_enabled);
  io("pin", x.pin);
  io("puk", x.puk);
  io("pin2", x.pin2);
  io("puk2", x.puk2);
  io("phone_code", x.phone_code);
  io("pin_tries", x.pin_tries);
  io("puk_tries", x.puk_tries);
  io("pin2_tries", x.pin2_tries);
  io("puk2_tries", x.puk2_tries);
  io("pin2_valid_seconds", x.pin2_valid_seconds);
}

template <class Io>
static void Bind(Io& io, PhonebookEntry& x) {
  io("index", x.index);
  io("number", x.number);
  io("type", x.type);
  io("name", x.name);
}

template <class Io>
static void Bind(Io& io, PhonebookStorage& x) {
  io("code", x.code);
  io("total", x.total);
  io("number_length", x.number_length);
  io("name_length", x.name_length);
  io("entries", x.entries);
}

template <class Io>
static void Bind(Io& io, ObjectKind& x) {
  io("kind", x.kind);
  io("lowest", x.lowest);
  io("highest", x.highest);
}

template <class Io>
static void Bind(Io& io, BinaryObject& x) {
  io("kind", x.kind);
  io("index", x.index);
  io("hex", HexField{&x.bytes});
}

template <class Io>
static void Bind(Io& io, ObjectStore& x) {
  io("kinds", x.kinds);
  io("stored", x.stored);
}

template <class Io>
static void Bind(Io& io, VisibleNetwork& x) {
  io("status", x.status);
  io("name", x.name);
  io("short_name", x.short_name);
  io("code", x.code);
}

template <class Io>
static void Bind(Io& io, KnownOperator& x) {
  io("code", x.code);
  io("name", x.name);
}

template <class Io>
static void Bind(Io& io, PreferredOperator& x) {
  io("position", x.position);
  io("code", x.code);
}

template <class Io>
static void Bind(Io& io, Operators& x) {
  io("visible", x.visible);
  io("search_ms", x.search_ms);
  io("known", x.known);
  io("preferred_positions", x.preferred_positions);
  io("preferred", x.preferred);
}

template <class Io>
static void Bind(Io& io, Barring& x) {
  io("facility", x.facility);
  io("classes", x.classes);
}

template <class Io>
static void Bind(Io& io, Locks& x) {
  io("keypad", x.keypad);
  io("phone_to_sim", x.phone_to_sim);
  io("phone_code", x.phone_code);
  io("fixed_dialling", x.fixed_dialling);
  io("barring_password", x.barring_password);
  io("barrings", x.barrings);
}

template <class Io>
static void Bind(Io& io, ForwardingRule& x) {
  io("reason", x.reason);
  io("class", x.class_bit);
  io("number", x.number);
  io("active", x.active);
  io("time", x.time);
}

template <class Io>
static void Bind(Io& io, PhoneSettings& x) {
  io("clock", x.clock);
  io("language", x.language);
  io("ring_tone", x.ring_tone);
  io("ring_tones", x.ring_tones);
  io("volume", x.volume);
  io("tone_playing", x.tone_playing);
  io("vibration", x.vibration);
  io("mute", x.mute);
  io("alert_mode", x.alert_mode);
  io("locks", x.locks);
  io("forwarding", x.forwarding);
}

template <class Io>
static void Bind(Io& io, SmsConcatInfo& x) {
  io("reference", x.reference);
  io("total", x.total);
  io("sequence", x.sequence);
  io("wide", x.wide);
}

template <class Io>
static void Bind(Io& io, SmsEntry& x) {
  io("index", x.index);
  io("status", x.status);
  io("type", x.type);
  io("smsc", x.smsc);
  io("address", x.address);
  io("address_type", x.address_type);
  io("time", x.time);
  io("coding", x.coding);
  io("class", x.message_class);
  io("dcs", x.dcs);
  io("pid", x.pid);
  io("text", x.text);
  io("data", HexField{&x.data});
  io("concat", x.concat);
  io("udh_elements", HexField{&x.udh_elements});
  io("status_report", x.status_report);
  io("reference", x.reference);
  io("validity", x.validity);
  io("discharge_time", x.discharge_time);
  io("report_status", x.report_status);
  io("pdu", HexField{&x.pdu});
  io("length", x.length);
}

template <class Io>
static void Bind(Io& io, SmsStorageData& x) {
  io("slots", x.slot_count);
  io("messages", x.messages);
}

template <class Io>
static void Bind(Io& io, SmsArrival& x) {
  io("at_ms", x.at_ms);
  io("message", x.message);
}

template <class Io>
static void Bind(Io& io, Messages& x) {
  io("service_centre", x.service_centre);
  io("service_centre_type", x.service_centre_type);
  io("sm", x.sm);
  io("me", x.me);
  io("next_reference", x.next_reference);
  io("status_reports", x.status_reports);
  io("report_time", x.report_time);
  io("send_failure", x.send_failure);
  io("report_delay_ms", x.report_delay_ms);
  io("incoming", x.incoming);
  io("network_retry_ms", x.network_retry_ms);
  io("new_message_indications", x.new_message_indications);
  io("sent_log", x.sent_log);
}

template <class Io>
static void Bind(Io& io, ErrorFault& x) {
  io("command", x.command);
  io("nth", x.nth);
  io("times", x.times);
  io("reply", x.reply);
  io("cme", x.cme);
  io("cms", x.cms);
}

template <class Io>
static void Bind(Io& io, Insert& x) {
  BindTrigger(io, x.when);
  io("text", x.text);
  io("hex", HexField{&x.bytes});
  io("split", x.split);
}

template <class Io>
static void Bind(Io& io, HangUpFault& x) {
  io("command", x.command);
  io("occurrence", x.occurrence);
  io("nth", x.nth);
  io("after_bytes", x.after_bytes);
}

template <class Io>
static void Bind(Io& io, Faults& x) {
  io("maker_commands", x.maker_commands);
  io("echo", EchoField{&x.echo});
  io("baud", x.baud);
  io("pace_input", x.pace_input);
  io("chunk_bytes", x.chunk_bytes);
  io("chunk_gap_ms", x.chunk_gap_ms);
  io("silent_after", x.silent_after);
  io("ignore_lines", x.ignore_lines);
  io("errors", x.errors);
  io("unsolicited", x.unsolicited);
  io("hangup", x.hangup);
}

// The top level: the phone's data sections side by side with "faults".
template <class Io>
static void Bind(Io& io, Scenario& x) {
  io("name", x.name);
  io("identity", x.phone.identity);
  io("status", x.phone.status);
  io("network", x.phone.network);
  io("sim", x.phone.sim);
  io("phonebooks", x.phone.phonebooks);
  io("objects", x.phone.objects);
  io("operators", x.phone.operators);
  io("settings", x.phone.settings);
  io("messages", x.phone.messages);
  io("faults", x.faults);
}

namespace {

using Json = nlohmann::ordered_json;

struct ScenarioError {
  std::string message;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the keys of one JSON object into a struct; Finish() rejects keys nobody asked for.
class JsonReader {
 public:
  JsonReader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
    if (!object_.is_object()) Fail(path_.empty() ? "the scenario" : path_, "an object");
  }

  void operator()(const char* key, std::string& value) {
    if (const Json* j = Find(key)) {
      if (!j->is_string()) Fail(Path(key), "a string");
      value = j->get<std::string>();
    }
  }
  void operator()(const char* key, bool& value) {
    if (const Json* j = Find(key)) {
      if (!j->is_boolean()) Fail(Path(key), "true or false");
      value = j->get<bool>();
    }
  }
  void operator()(const char* key, int& value) {
    if (const Json* j = Find(key)) {
      if (!j->is_number_integer() || *j < INT32_MIN || *j > INT32_MAX) {
        Fail(Path(key), "a whole number");
      }
      value = j->get<int>();
    }
  }
  void operator()(const char* key, int64_t& value) {
    if (const Json* j = Find(key)) {
      if (!j->is_number_integer()) Fail(Path(key), "a whole number");
      value = j->get<int64_t>();
    }
  }
  void operator()(const char* key, HexField value) {
    if (const Json* j = Find(key)) {
      if (!j->is_string()) Fail(Path(key), "a string of hex digits");
      const std::string hex = j->get<std::string>();
      if (hex.size() % 2 != 0) Fail(Path(key), "an even number of hex digits");
      value.bytes->clear();
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) Fail(Path(key), "hex digits only");
        value.bytes->push_back(static_cast<char>(hi * 16 + lo));
      }
    }
  }
  void operator()(const char* key, EchoField value) {
    if (const Json* j = Find(key)) {
      const std::optional<EchoMode> mode =
          j->is_string() ? EchoModeNamed(j->get<std::string>()) : std::nullopt;
      if (!mode) Fail(Path(key), "\"byte\", \"line\", \"cr\" or \"off\"");
      *value.mode = *mode;
    }
  }
  template <class T>
  void operator()(const char* key, std::vector<T>& list) {
    if (const Json* j = Find(key)) {
      if (!j->is_array()) Fail(Path(key), "a list");
      list.clear();
      for (std::size_t i = 0; i < j->size(); ++i) {
        JsonReader item((*j)[i], Path(key) + "[" + std::to_string(i) + "]");
        Bind(item, list.emplace_back());
        item.Finish();
      }
    }
  }
  template <class T>
  void operator()(const char* key, T& nested) {
    if (const Json* j = Find(key)) {
      JsonReader sub(*j, Path(key));
      Bind(sub, nested);
      sub.Finish();
    }
  }

  void Skip(const char* key) { used_.push_back(key); }

  void Finish() const {
    for (const auto& [key, value] : object_.items()) {
      bool known = false;
      for (const auto& used : used_) known = known || used == key;
      if (!known) {
        throw ScenarioError{"unknown key \"" + Path(key.c_str()) + "\""};
      }
    }
  }

 private:
  const Json* Find(const char* key) {
    used_.push_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string Path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  [[noreturn]] static void Fail(const std::string& where, const char* expected) {
    throw ScenarioError{where + ": expected " + expected};
  }

  const Json& object_;
  std::string path_;
  std::vector<std::string> used_;
};

class JsonWriter {
 public:
  explicit JsonWriter(Json& object) : object_(object) { object_ = Json::object(); }

  void operator()(const char* key, std::string& value) { object_[key] = value; }
  void operator()(const char* key, bool& value) { object_[key] = value; }
  void operator()(const char* key, int& value) { object_[key] = value; }
  void operator()(const char* key, int64_t& value) { object_[key] = value; }
  void operator()(const char* key, HexField value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : *value.bytes) {
      hex.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
      hex.push_back(kHex[static_cast<unsigned char>(c) & 15]);
    }
    object_[key] = hex;
  }
  void operator()(const char* key, EchoField value) {
    object_[key] = std::string(EchoModeName(*value.mode));
  }
  template <class T>
  void operator()(const char* key, std::vector<T>& list) {
    Json array = Json::array();
    for (T& item : list) {
      Json element;
      JsonWriter writer(element);
      Bind(writer, item);
      array.push_back(std::move(element));
    }
    object_[key] = std::move(array);
  }
  template <class T>
  void operator()(const char* key, T& nested) {
    JsonWriter writer(object_[key]);
    Bind(writer, nested);
  }

 private:
  Json& object_;
};

bool IsHex(const std::string& text) {
  if (text.empty() || text.size() > 8) return false;
  for (char c : text) {
    if (HexDigit(c) < 0) return false;
  }
  return true;
}

std::string CheckTrigger(const Trigger& t, const std::string& where) {
  const int set =
      (t.after_command >= 0) + (t.before_reply >= 0) + (t.at_ms >= 0) + (t.at_byte >= 0);
  if (set != 1) {
    return where + ": needs exactly one of after_command, before_reply, at_ms, at_byte";
  }
  if (t.after_command == 0 || t.before_reply == 0) return where + ": commands count from 1";
  if (t.every < 0) return where + ".every: must not be negative";
  return {};
}

}  // namespace

std::optional<EchoMode> EchoModeNamed(std::string_view name) {
  for (const EchoMode mode :
       {EchoMode::kByte, EchoMode::kLine, EchoMode::kCrOnly, EchoMode::kOff}) {
    if (EchoModeName(mode) == name) return mode;
  }
  return std::nullopt;
}

std::string_view EchoModeName(EchoMode mode) {
  switch (mode) {
    case EchoMode::kByte:
      return "byte";
    case EchoMode::kLine:
      return "line";
    case EchoMode::kCrOnly:
      return "cr";
    case EchoMode::kOff:
      return "off";
  }
  return "byte";
}

Scenario DefaultScenario() {
  Scenario s;
  s.phone.phonebooks = DefaultPhonebooks();
  s.phone.objects = DefaultObjects();
  s.phone.messages = DefaultMessages();
  return s;
}

namespace {

struct NamedEntry {
  ScenarioInfo info;
  void (*adjust)(Scenario&);
};

const std::vector<NamedEntry>& NamedEntries() {
  static const std::vector<NamedEntry> entries = {
      {{"default", "registered with EUROTEL - SK, no PIN asked"}, [](Scenario&) {}},
      {{"silent", "a phone that never answers"}, [](Scenario& s) { s.faults.silent_after = 0; }},
      {{"no-extended", "the maker's AT^S commands are missing"},
       [](Scenario& s) { s.faults.maker_commands = false; }},
      {{"pin", "asks for the SIM PIN at power-on"},
       [](Scenario& s) { s.phone.sim.pin_enabled = true; }},
      {{"puk", "three wrong PINs were entered: the SIM wants its PUK"},
       [](Scenario& s) {
         s.phone.sim.pin_enabled = true;
         s.phone.sim.pin_tries = 0;
       }},
      {{"puk2", "PIN2 is blocked: what needs PIN2 asks for the PUK2"},
       [](Scenario& s) { s.phone.sim.pin2_tries = 0; }},
      {{"slow", "9600 baud, replies in chunks of 32 bytes 100 ms apart"},
       [](Scenario& s) {
         s.faults.baud = 9600;
         s.faults.chunk_bytes = 32;
         s.faults.chunk_gap_ms = 100;
       }},
      {{"noisy", "calls ring, the cell changes and the line picks up noise"},
       [](Scenario& s) {
         s.faults.unsolicited.push_back({{.after_command = 4, .every = 9}, "RING", ""});
         s.faults.unsolicited.push_back({{.before_reply = 7, .every = 13}, "RING", ""});
         s.faults.unsolicited.push_back(
             {{.after_command = 11, .every = 17}, "", std::string("\xFF\x00\x7F", 3)});
         s.phone.network.moves.push_back({{.after_command = 15}, 1, "0A1B", "3C4E"});
         s.phone.network.moves.push_back({{.after_command = 30}, 2, "", ""});
         s.phone.network.moves.push_back({{.after_command = 33}, 5, "0B2C", "1D2E"});
         s.phone.network.moves.push_back({{.at_ms = 120000}, 1, "0A1B", "3C4D"});
       }},
  };
  return entries;
}

}  // namespace

const std::vector<ScenarioInfo>& ScenarioList() {
  static const std::vector<ScenarioInfo> list = [] {
    std::vector<ScenarioInfo> out;
    for (const auto& e : NamedEntries()) out.push_back(e.info);
    return out;
  }();
  return list;
}

std::optional<Scenario> NamedScenario(std::string_view name) {
  for (const auto& e : NamedEntries()) {
    if (e.info.name == name) {
      Scenario s = DefaultScenario();
      s.name = std::string(name);
      e.adjust(s);
      return s;
    }
  }
  return std::nullopt;
}

std::optional<Scenario> ParseScenario(std::string_view json_text, std::string* error) {
  try {
    const Json doc = Json::parse(json_text);
    if (!doc.is_object()) throw ScenarioError{"the scenario must be a JSON object"};
    std::string base = "default";
    if (auto it = doc.find("base"); it != doc.end()) {
      if (!it->is_string()) throw ScenarioError{"base: expected a string"};
      base = it->get<std::string>();
    }
    std::optional<Scenario> scenario = NamedScenario(base);
    if (!scenario) throw ScenarioError{"base: no built-in scenario \"" + base + "\""};
    JsonReader reader(doc, "");
    reader.Skip("base");
    Bind(reader, *scenario);
    reader.Finish();
    if (std::string problem = ValidateScenario(*scenario); !problem.empty()) {
      throw ScenarioError{problem};
    }
    return scenario;
  } catch (const ScenarioError& e) {
    *error = e.message;
  } catch (const nlohmann::json::exception& e) {
    *error = std::string("not valid JSON: ") + e.what();
  }
  return std::nullopt;
}

std::optional<Scenario> LoadScenario(std::string_view name_or_path, std::string* error) {
  if (auto named = NamedScenario(name_or_path)) return named;
  const std::string path(name_or_path);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "no built-in scenario and no readable file \"" + path + "\"";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string problem;
  auto scenario = ParseScenario(text.str(), &problem);
  if (!scenario) *error = path + ": " + problem;
  return scenario;
}

std::string ScenarioToJson(const Scenario& scenario) {
  Scenario copy = scenario;
  Json doc;
  JsonWriter writer(doc);
  Bind(writer, copy);
  return doc.dump(2);
}

std::string ValidateScenario(const Scenario& s) {
  const Network& net = s.phone.network;
  if (!IsHex(net.lac)) return "network.lac: expected 1 to 8 hex digits";
  if (!IsHex(net.ci)) return "network.ci: expected 1 to 8 hex digits";
  for (std::size_t i = 0; i < net.moves.size(); ++i) {
    const std::string where = "network.moves[" + std::to_string(i) + "]";
    if (auto p = CheckTrigger(net.moves[i].when, where); !p.empty()) return p;
    const CellMove& m = net.moves[i];
    if ((!m.lac.empty() && !IsHex(m.lac)) || (!m.ci.empty() && !IsHex(m.ci))) {
      return where + ": lac and ci are hex digits";
    }
  }
  if (std::string p = ValidateMessages(s.phone.messages); !p.empty()) return p;
  if (std::string p = ValidatePhonebooks(s.phone.phonebooks); !p.empty()) return p;
  if (std::string p = ValidateObjects(s.phone.objects); !p.empty()) return p;
  const SimCard& sim = s.phone.sim;
  for (int tries : {sim.pin_tries, sim.puk_tries, sim.pin2_tries, sim.puk2_tries}) {
    if (tries < 0) return "sim: tries must not be negative";
  }
  const Faults& f = s.faults;
  if (f.baud < 0 || f.chunk_bytes < 0 || f.chunk_gap_ms < 0) {
    return "faults: baud, chunk_bytes and chunk_gap_ms must not be negative";
  }
  for (std::size_t i = 0; i < f.errors.size(); ++i) {
    const ErrorFault& e = f.errors[i];
    const std::string where = "faults.errors[" + std::to_string(i) + "]";
    if (e.command.empty() == (e.nth < 1)) return where + ": needs either command or nth (>= 1)";
    if (!e.reply.empty() + (e.cme >= 0) + (e.cms >= 0) > 1) {
      return where + ": give at most one of reply, cme, cms";
    }
  }
  for (std::size_t i = 0; i < f.unsolicited.size(); ++i) {
    const Insert& u = f.unsolicited[i];
    const std::string where = "faults.unsolicited[" + std::to_string(i) + "]";
    if (auto p = CheckTrigger(u.when, where); !p.empty()) return p;
    if (u.text.empty() == u.bytes.empty()) return where + ": needs either text or hex";
    if (u.split < -1) return where + ".split: -1 (whole) or a byte count";
  }
  if (f.hangup.Enabled() && !f.hangup.command.empty() && f.hangup.nth >= 0) {
    return "faults.hangup: give command or nth, not both";
  }
  if (f.hangup.occurrence < 1) return "faults.hangup.occurrence: counts from 1";
  return ValidateSettingsScenario(s);
}

}  // namespace phonesim
