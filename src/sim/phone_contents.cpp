#include "sim/phone_contents.h"

#include <cctype>
#include <set>

#include "sim/sample_objects.h"

namespace phonesim {
namespace {

constexpr int kInternational = 145;
constexpr int kNational = 129;

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

PhonebookStorage Storage(std::string code, int total, std::vector<PhonebookEntry> entries,
                         int name_length = 14) {
  PhonebookStorage s;
  s.code = std::move(code);
  s.total = total;
  s.name_length = name_length;
  s.entries = std::move(entries);
  return s;
}

}  // namespace

std::vector<PhonebookStorage> DefaultPhonebooks() {
  return {
      Storage("FD", 10,
              {{1, "158", kNational, "Policia"},
               {2, "112", kNational, "Tiesnove"},
               {3, "+421905000111", kInternational, "Sluzba"}}),
      // Gaps between the positions, a VIP ("!") and a name with GSM 0x7B (ä): Mäsiar Peter.
      Storage("SM", 250,
              {{1, "+421905123456", kInternational, "Jano!"},
               {7, "0905111222", kNational, "M{siar Peter"},
               {9, "+421244556677", kInternational, "Zuzka"}}),
      Storage("ON", 2, {{1, "+421905999888", kInternational, "Moje cislo"}}),
      // The phone's own book takes longer names; one holds quotes and one GSM 0x00 (@), which
      // the phone writes as \22 and \00.
      Storage("ME", 100,
              {{1, "0244001122", kNational, "Mama"},
               {2, "+420602123456", kInternational, "Bar \"U Jana\""},
               {5, "*100#", kNational, "Kredit"},
               {6, "0905333444", kNational, std::string("Kino \0 Mlyn", 11)}},
              20),
      Storage("DC", 10,
              {{1, "+421905123456", kInternational, "Jano"}, {2, "0905111222", kNational, ""}}),
      Storage("LD", 10, {{1, "0244001122", kNational, ""}}),
      Storage(
          "MC", 10,
          {{1, "+421903555666", kInternational, ""}, {2, "+421905123456", kInternational, "Jano"}}),
      Storage("RC", 10,
              {{1, "0905111222", kNational, ""}, {3, "+421911222333", kInternational, ""}}),
  };
}

ObjectStore DefaultObjects() {
  ObjectStore store;
  store.kinds = {{"bmp", 0, 3}, {"mid", 0, 9}, {"vcs", 1, 50}, {"vcf", 1, 200}};
  store.stored.push_back({"bmp", 0, MakeLogoBitmap(72, 28, 0)});
  store.stored.push_back({"bmp", 2, MakeLogoBitmap(72, 14, 1)});
  // Two tunes, the first long enough for a melody of two segments.
  const std::vector<MelodyNote> elise = {
      {76, 48},  {75, 48}, {76, 48}, {75, 48}, {76, 48},  {71, 48}, {74, 48}, {72, 48},
      {69, 144}, {60, 48}, {64, 48}, {69, 48}, {71, 144}, {64, 48}, {68, 48}, {71, 48},
      {72, 144}, {64, 48}, {76, 48}, {75, 48}, {76, 48},  {75, 48}, {76, 48}, {71, 48}};
  const std::vector<MelodyNote> song = {{67, 96},  {67, 96},  {69, 192}, {67, 192},
                                        {72, 192}, {71, 384}, {67, 96},  {67, 96},
                                        {69, 192}, {67, 192}, {74, 192}, {72, 384}};
  store.stored.push_back({"mid", 0, MakeMelodyMidi(elise, 0, 120)});
  store.stored.push_back({"mid", 3, MakeMelodyMidi(song, 11, 100)});
  int index = 1;
  for (std::string& text : SampleCalendarTexts()) store.stored.push_back({"vcs", index++, text});
  index = 1;
  for (std::string& text : SampleCardTexts()) store.stored.push_back({"vcf", index++, text});
  return store;
}

std::string ValidatePhonebooks(const std::vector<PhonebookStorage>& storages) {
  std::set<std::string> codes;
  for (std::size_t i = 0; i < storages.size(); ++i) {
    const PhonebookStorage& s = storages[i];
    const std::string where = "phonebooks[" + std::to_string(i) + "]";
    std::string code = s.code;
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (code.size() != 2 || !codes.insert(code).second) {
      return where + ".code: two letters, each storage once";
    }
    if (s.total < 0 || s.number_length < 1 || s.name_length < 0) {
      return where + ": total, number_length and name_length must not be negative";
    }
    std::set<int> indexes;
    for (std::size_t j = 0; j < s.entries.size(); ++j) {
      const PhonebookEntry& e = s.entries[j];
      const std::string at = where + ".entries[" + std::to_string(j) + "]";
      if (e.index < 1 || e.index > s.total || !indexes.insert(e.index).second) {
        return at + ".index: 1 to total, each position once";
      }
      if (e.number.empty()) return at + ".number: an entry has a number";
    }
  }
  return {};
}

std::string ValidateObjects(const ObjectStore& objects) {
  for (std::size_t i = 0; i < objects.kinds.size(); ++i) {
    const ObjectKind& k = objects.kinds[i];
    if (k.kind.empty() || k.lowest < 0 || k.highest < k.lowest) {
      return "objects.kinds[" + std::to_string(i) + "]: a kind with lowest <= highest";
    }
  }
  std::set<std::pair<std::string, int>> seen;
  for (std::size_t i = 0; i < objects.stored.size(); ++i) {
    const BinaryObject& o = objects.stored[i];
    const std::string where = "objects.stored[" + std::to_string(i) + "]";
    const ObjectKind* kind = FindObjectKind(objects, o.kind);
    if (kind == nullptr) return where + ".kind: not one of objects.kinds";
    if (o.index < kind->lowest || o.index > kind->highest) {
      return where + ".index: outside the kind's range";
    }
    std::string key = o.kind;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!seen.insert({key, o.index}).second) return where + ": each slot once";
    if (o.bytes.empty()) return where + ".hex: an object has bytes";
  }
  return {};
}

PhonebookStorage* FindStorage(PhoneData& data, std::string_view code) {
  for (PhonebookStorage& s : data.phonebooks) {
    if (SameWord(s.code, code)) return &s;
  }
  return nullptr;
}

PhonebookEntry* FindEntry(PhonebookStorage& storage, int index) {
  for (PhonebookEntry& e : storage.entries) {
    if (e.index == index) return &e;
  }
  return nullptr;
}

const ObjectKind* FindObjectKind(const ObjectStore& objects, std::string_view kind) {
  for (const ObjectKind& k : objects.kinds) {
    if (SameWord(k.kind, kind)) return &k;
  }
  return nullptr;
}

BinaryObject* FindObject(ObjectStore& objects, std::string_view kind, int index) {
  for (BinaryObject& o : objects.stored) {
    if (o.index == index && SameWord(o.kind, kind)) return &o;
  }
  return nullptr;
}

}  // namespace phonesim
