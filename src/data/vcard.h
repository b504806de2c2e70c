// Contacts as vCard texts: the cards we write to the phone and to *.VCF files, and the cards
// phones and address books give us.
//
//   std::string card = WriteVCard(contact);        // "BEGIN:VCARD\r\nVERSION:1.0\r\n…"
//   ParsedVCard parsed = ParseVCard(card);
//   if (parsed.began) contacts.Insert(parsed.contact);
//
// We write VERSION 1.0 cards in cp1250 as they are. The reader takes what phones of the C35i
// class and address books write: CR LF, LF or CR line ends, folded lines, quoted-printable
// UTF-8 with soft line breaks, raw UTF-8 where CHARSET=UTF-8 says so, names and parameters in
// any case, and property groups ("item1.EMAIL"). A value never holds a line break (a quoted
// one becomes a blank), and the reader never reads outside its input, whatever that holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/contacts/contact_record.h"

namespace tavoli {

// The longest value a card's field keeps (the program's short texts).
inline constexpr std::size_t kVCardValueMax = 255;

// Returns the vCard text of a contact, lines ending in CR LF: BEGIN, VERSION:1.0, REV (always),
// then CATEGORIES, N, FN, ADR, ORG, TEL;HOME, TEL;WORK, TEL;CELL, TEL;FAX, EMAIL;INTERNET,
// URL and BDAY where the contact has them, and END. A line break inside a value is written as
// a blank, and a value that holds "=" is written quoted-printable, so no value can end a line
// or change another property.
std::string WriteVCard(const ContactRecord& contact);

struct ParsedVCard {
  bool began = false;     // the text had BEGIN:VCARD; only such a card becomes a contact
  bool vip = false;       // CATEGORIES was VIP (any case, blanks around it)
  ContactRecord contact;  // index 0, no record; birthday kNoBirthday when the card has none
};

// Returns the values of the first card in `text`; reading stops at its END line.
ParsedVCard ParseVCard(std::string_view text);

// Returns a telephone value as the phone dials it: the first "(0)" is removed (the national
// 0 of "+421 (0)905 123 456"), then everything but "+" and digits.
// CleanTelephone("+421 (0)905 123 456") is "+421905123456"; "(02) 5443 1234" is "0254431234".
std::string CleanTelephone(std::string_view value);

}  // namespace tavoli
