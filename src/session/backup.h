// The whole phone in one file and back: what `tavolictl backup` and `restore` and the
// window's "Zálohovať telefón…" and "Obnoviť z zálohy…" do, Qt-free.
//
//   std::vector<BackupMember> members;
//   if (ReadPhoneBackup(context, members)) WriteBackupFile(path, members, &error);
//   ...
//   if (const std::string problem = VerifyBackup(members); !problem.empty()) refuse;
//   RestorePlan plan = PlanRestore(context, members, kAllBackupKinds);   // reads the phone
//   for (const RestoreCount& c : plan.counts) show c;                    // what would change
//   if (confirmed) ApplyRestore(context, plan);
//
// Members: phonebooks/FD.csv, SM.csv, ME.csv, ON.csv (local-list lines of that storage),
// sms/SM.pdu and sms/ME.pdu ("index,status,length,hex" a line, the PDU as the phone lists
// it), organiser/N.vcs, cards/N.vcf, logos/N.bmp, melodies/N.mid (the objects as the phone
// keeps them), networks/preferred.csv ("position,code" a line) and networks/centre.txt (the
// SMS service centre), and manifest.json first. Kept but never written back: calls/DC.csv,
// LD.csv, MC.csv, RC.csv (the calls lists), states/locks.jsonl and states/forwarding.jsonl
// (the facility locks and the forwarding, a JSON object a line). docs/backup-format.md
// describes the format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/app_context.h"
#include "session/backup_archive.h"

namespace tavoli {

// The version of the format this program writes and the newest it reads.
inline constexpr int kBackupFormatVersion = 1;

// What a backup holds, as --only names it.
enum BackupKind : unsigned {
  kBackupPhonebooks = 1,
  kBackupSms = 2,
  kBackupOrganiser = 4,
  kBackupCards = 8,
  kBackupLogos = 16,
  kBackupMelodies = 32,
  kBackupNetworks = 64,  // the preferred networks and the service centre
};
inline constexpr unsigned kAllBackupKinds = 127;

// The kinds of a comma-separated list ("phonebooks,sms"); 0 when a word is no kind.
unsigned BackupKindsFromList(std::string_view list);

// Reads everything of the kinds above that the phone holds, with progress, into `members`
// (manifest.json first). Returns false, leaving `members` empty, when Esc (Ctrl+C) broke the
// reading off or the phone stopped answering: a backup is the whole phone or nothing.
bool ReadPhoneBackup(AppContext& context, std::vector<BackupMember>& members);

// Returns why `members` are no sound backup (cp1250), or empty when they are: a missing or
// unreadable manifest, a format of a newer version, a member missing, damaged (its SHA-256
// differs) or not listed.
std::string VerifyBackup(const std::vector<BackupMember>& members);

// What a restore changes in one kind and storage ("phonebooks" "SM", "logos" "").
struct RestoreCount {
  std::string kind;
  std::string storage;
  int added = 0;     // the phone holds nothing there (an SMS: no message with that PDU)
  int replaced = 0;  // the phone holds something else there
  int left = 0;      // the phone holds the same already, or the archive has nothing for it
  // False for what the archive keeps but a restore never writes (the calls lists, the locks
  // and the forwarding): everything of it is `left`.
  bool restored = true;
};

struct RestorePlan {
  std::vector<RestoreCount> counts;
  std::vector<std::string> refused;  // cp1250: what the phone's limits keep out, one a line

  struct Entry {
    PhoneBookEntry entry;
  };
  struct Message {
    SmsStorage storage = SmsStorage::kSm;
    int status = 0;
    int length = 0;
    std::string hex;
  };
  struct Object {
    BinaryObjectType type = BinaryObjectType::kBmp;
    int index = 0;
    std::string bytes;
  };
  std::vector<Entry> entries;
  std::vector<Message> messages;
  struct Network {
    int position = 0;
    int code = 0;
  };
  std::vector<Object> objects;
  std::vector<Network> networks;  // preferred networks to write, each at its SIM position
  std::string centre;             // the service centre to set; empty: it stays
  bool read_ok = true;  // every part of the phone that the plan compares with was read
};

// Reads the phone's present contents of `kinds` and compares the archive's with them. Only
// what is added or replaced goes into the plan; what would go past the phone's limits (an
// index beyond a storage's total, a name too long, a full SMS storage, a preferred network at
// a position the SIM's list has not) is named in `refused`. With every kind, the members kept
// but never written back are counted too, as left.
RestorePlan PlanRestore(AppContext& context, const std::vector<BackupMember>& members,
                        unsigned kinds);

// The changes of a plan as the confirmation lists them, one line per kind and storage
// ("Zoznam SM: pridať 3, nahradiť 0, ponechať 0"), then what the limits keep out,
// then the question (cp1250).
std::string RestoreChangesText(const RestorePlan& plan);

// Writes the plan to the phone, with progress; Esc stops. Every write puts a thing where the
// archive had it (an SMS goes into its storage with its status), so a restore broken off and
// planned again ends as a whole one. Returns false when a write was refused or broken off.
bool ApplyRestore(AppContext& context, const RestorePlan& plan);

}  // namespace tavoli

namespace tavoli {

// Whether a plan writes anything at all.
inline bool RestoreWrites(const RestorePlan& plan) {
  return !plan.entries.empty() || !plan.messages.empty() || !plan.objects.empty() ||
         !plan.networks.empty() || !plan.centre.empty();
}

}  // namespace tavoli
