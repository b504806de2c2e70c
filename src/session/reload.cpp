#include "session/reload.h"

#include <cstdio>

#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kErrorCaption = 37;  // "Chyba"
constexpr int kCannotCreate = 33;  // "Súbor nie je možné vytvoriť"
// After a count of entries left out that a save writes back.
constexpr std::string_view kStayInFile = "; v súbore zostanú"_cp;

// A path as the user's system spells it (UTF-8) in the box's cp1250.
std::string PathText(std::string_view path) { return Utf8ToCp1250(path); }

}  // namespace

std::string SaveChangedLists(AppContext& context) { return context.session.SaveChangedLists(); }

bool SaveListsOrAsk(AppContext& context, std::string_view question) {
  const std::string failed = SaveChangedLists(context);
  if (failed.empty()) return true;
  const std::string text = std::string(MessageText(kCannotCreate)) + "\n" + PathText(failed) +
                           "\n\n" + std::string(question);
  if (context.ui.ShowMessage(MessageText(kErrorCaption), text) != UserInterface::Button::kOk) {
    return false;
  }
  // Given up by the user: what follows saves neither again.
  context.session.GiveUpLocalList();
  return true;
}

std::string LeftOutText(std::size_t left_out, std::string_view path) {
  if (left_out == 0) return {};
  return std::to_string(left_out) + std::string(" položiek sa nezmestilo do zoznamu ("_cp) +
         PathText(path) + ")";
}

std::string LeftOutContactsText(std::size_t left_out, std::string_view dbf_path) {
  if (left_out == 0) return {};
  const std::string_view what = left_out == 1   ? " kontakt sa nenačítal"_cp
                                : left_out <= 4 ? " kontakty sa nenačítali"_cp
                                                : " kontaktov sa nenačítalo"_cp;
  // The path last: the status bar's field may cut it.
  return std::to_string(left_out) + std::string(what) + " do zoznamu" +
         std::string(left_out == 1 ? "; v súbore zostane"_cp : kStayInFile) + " (" +
         PathText(dbf_path) + ")";
}

void TellFileLoad(AppContext& context, std::string_view path, const FileRead& read,
                  std::size_t left_out, bool kept_out) {
  if (read.outcome != FileReadOutcome::kRead && read.outcome != FileReadOutcome::kMissing) {
    std::string text = std::string("Súbor nie je možné prečítať:"_cp) + "\n" + PathText(path) +
                       "\n" + FileReadReason(read);
    if (kept_out) text += std::string("\nZoznam sa do tohto súboru neuloží."_cp);
    context.ui.ShowNotice(text);
  }
  if (left_out > 0) {
    std::string text = LeftOutText(left_out, path);
    if (kept_out) text += kStayInFile;
    context.ui.ShowProgress(text);
    std::fprintf(stderr, "tavoli: %s\n", Cp1250ToUtf8(text).c_str());
  }
}

void TellLocalListLoad(AppContext& context) {
  if (!context.session.local_list()) return;
  const LocalList& local = *context.session.local_list();
  FileRead read;
  read.outcome = local.file_outcome;
  read.error = local.file_error;
  TellFileLoad(context, local.path, read, local.left_out, /*kept_out=*/true);
  if (local.contacts_left_out > 0) {
    const std::string text = LeftOutContactsText(local.contacts_left_out, local.dbf_path);
    std::fprintf(stderr, "tavoli: %s\n", Cp1250ToUtf8(text).c_str());
    // After the entries' notice, when there is one, in the same field.
    const std::string entries = local.left_out > 0 ? LeftOutText(local.left_out, local.path) +
                                                         std::string(kStayInFile) + ". "
                                                   : std::string();
    context.ui.ShowProgress(entries + text);
  }
}

void OpenContextLocalList(AppContext& context) {
  context.session.OpenLocalList(context.settings.local_list_path, context.settings.local_dbf_path);
  TellLocalListLoad(context);
}

bool FreeAllLists(AppContext& context) {
  // The phonebooks as ForgetPhonebooks drops them, with one notice per list for the reload.
  context.phonebooks.Clear();
  return context.session.FreeAll();
}

bool ReloadPhoneData(AppContext& context) {
  if (!SaveListsOrAsk(context, kDropWithoutSaving)) return false;
  FreeAllLists(context);
  context.session.ForgetPhoneInfo();
  OpenContextLocalList(context);
  return true;
}

}  // namespace tavoli
