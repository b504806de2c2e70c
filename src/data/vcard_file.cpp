#include "data/vcard_file.h"

#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "data/atomic_file.h"
#include "data/contacts/contact_marks.h"
#include "data/contacts/contact_rows.h"
#include "data/file_read.h"
#include "data/vcard.h"
#include "services/storage_table.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

// A card file past this is no address book of a phone (nor a device that never ends).
constexpr std::size_t kVCardFileMax = 64u << 20;

constexpr int kCannotCreateFile = 33;  // "Súbor nie je možné vytvoriť"

bool StartsWithWord(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

struct FileCard {
  std::string text;
  int line = 0;  // of its BEGIN, from 1
};

// Splits a file into its cards: from a line beginning with BEGIN: up to and including the
// next line beginning with END:, each line ending in CR LF. Lines lose their trailing blanks,
// unless the next line continues them (a blank before a 3.0 fold is part of the value); a
// line inside a card keeps its leading blank, which marks a folded line.
std::vector<FileCard> CardsOf(std::string_view text) {
  std::vector<FileCard> cards;
  FileCard card;
  bool inside = false;
  std::size_t pos = 0;
  int line_number = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    ++line_number;

    const bool continued = pos < text.size() && (text[pos] == ' ' || text[pos] == '\t');
    const auto last = line.find_last_not_of(" \t");
    if (!continued) {
      line = last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
    }
    const std::string_view trimmed = TrimBlanks(line);
    if (!inside) {
      if (!StartsWithWord(trimmed, "BEGIN:")) continue;
      inside = true;
      card.text.clear();
      card.line = line_number;
      line = trimmed;
    }
    card.text += line;
    card.text += "\r\n";
    if (StartsWithWord(trimmed, "END:")) {
      cards.push_back(std::move(card));
      card = {};
      inside = false;
    }
  }
  if (inside) cards.push_back(std::move(card));
  return cards;
}

}  // namespace

std::optional<int> ImportVCardFile(const std::string& path, ContactList& list,
                                   PhoneBookList& local_rows, std::vector<SkippedCard>* skipped) {
  const FileRead read = ReadFileBytes(path, kVCardFileMax);
  if (!read.ok()) return std::nullopt;
  const std::string& text = read.bytes;

  std::vector<bool> taken(kContactIndexMax + 1, false);
  for (const PhoneBookEntry& row : local_rows) {
    if (row.storage == kStorageAD && row.index >= 0)
      taken[static_cast<std::size_t>(row.index)] = true;
  }
  for (const ContactRecord& contact : list) taken[static_cast<std::size_t>(contact.index)] = true;
  int next = 1;
  const auto free_index = [&]() {
    while (next <= kContactIndexMax &&
           (taken[static_cast<std::size_t>(next)] || FindContactRecord(list, next) > 0)) {
      ++next;
    }
    return next;
  };

  int added = 0;
  std::set<int> new_indexes;
  const auto skip = [skipped](const FileCard& card, std::string_view reason) {
    if (skipped) skipped->push_back({card.line, std::string(reason)});
  };
  for (const FileCard& card : CardsOf(text)) {
    ParsedVCard parsed = ParseVCard(card.text);
    ContactRecord& contact = parsed.contact;
    if (!parsed.began) {
      skip(card, "nie je to vizitka (BEGIN:VCARD)"_cp);
      continue;
    }
    if (contact.display_name.empty()) {
      skip(card, "vizitka nemá zobrazované meno (FN)"_cp);
      continue;
    }
    if (contact.tel_cell.empty() && contact.tel_home.empty()) {
      skip(card, "vizitka nemá mobilné ani domáce číslo"_cp);
      continue;
    }
    const int index = free_index();
    if (index > kContactIndexMax) {
      skip(card, "v tabuľke kontaktov nie je voľné číslo"_cp);
      continue;
    }
    taken[static_cast<std::size_t>(index)] = true;
    contact.index = static_cast<std::int16_t>(index);
    PhoneBookEntry row = ContactRow(contact);
    row.vip = parsed.vip;
    local_rows.Insert(std::move(row));
    list.Insert(std::move(contact));
    new_indexes.insert(index);
    ++added;
  }
  if (!SaveContacts(list)) return std::nullopt;
  // The phone does not have these yet: a read of its address book must keep them.
  MarkPcChanged(list.table_path(), new_indexes);
  return added;
}

VCardExport ExportVCardFile(const std::string& path, ContactList& list, int index,
                            UserInterface& ui) {
  const std::int32_t record = FindContactRecord(list, index);
  if (record <= 0) return VCardExport::kNoContact;
  if (!ReplaceFileContents(path, WriteVCard(ContactFromTable(list, record, index)))) {
    ui.ShowError(MessageText(kCannotCreateFile));
    return VCardExport::kCannotCreate;
  }
  return VCardExport::kWritten;
}

}  // namespace tavoli
