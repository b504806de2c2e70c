// *.VCF files: importing the cards of a file as contacts of the local list, and exporting
// one contact as a card.
//
//   std::optional<int> added = ImportVCardFile(chosen, contacts, local.entries);
//   ExportVCardFile(chosen, contacts, row.index, ui);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/contacts/contact_list.h"
#include "services/phonebook/phonebook_list.h"
#include "texts/user_interface.h"

namespace tavoli {

// Adds every card of the file that has a display name (FN) and a mobile or else a home
// number as a contact and as a row of storage AD of the local list. Each card takes the
// lowest index from 1 up that no contact, no row of storage AD and no table record has yet,
// so an imported card never lands on a contact that is there. The contacts are saved to the
// table at the end. Returns how many cards were added, or nullopt when the file cannot be
// read or the table could not be written (the cards then stand only in memory and are gone
// at the next load).
//
// Every card that did not become a contact goes to `skipped` (when given), with the line of
// the file its BEGIN stands on and why, so that no card is lost without a word.
struct SkippedCard {
  int line = 0;        // from 1
  std::string reason;  // cp1250: "vizitka nemá zobrazované meno (FN)", ...
};
std::optional<int> ImportVCardFile(const std::string& path, ContactList& list,
                                   PhoneBookList& local_rows,
                                   std::vector<SkippedCard>* skipped = nullptr);

enum class VCardExport {
  kWritten,
  kNoContact,     // the table has no contact with that index: nothing happens
  kCannotCreate,  // the file could not be written: "Súbor nie je možné vytvoriť" was shown
};

// Writes the card of the table's contact `index` to `path`. The file is written beside the
// old one and renamed over it, so a failed export leaves an existing file whole.
VCardExport ExportVCardFile(const std::string& path, ContactList& list, int index,
                            UserInterface& ui);

}  // namespace tavoli
