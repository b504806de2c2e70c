#include "dialogs/phone_dialog_commands.h"

#include <QInputDialog>
#include <QLineEdit>
#include <memory>

#include "app/button_texts.h"
#include "app/field_keys.h"
#include "app/qt_text.h"
#include "dialogs/colour_font_choice.h"
#include "dialogs/forward_dialog.h"
#include "dialogs/language_dialog.h"
#include "dialogs/lock_dialog.h"
#include "dialogs/preference_dialog.h"
#include "dialogs/profile_list_dialog.h"
#include "dialogs/profile_new_dialog.h"
#include "dialogs/save_dialog.h"
#include "dialogs/setup_dialog.h"
#include "dialogs/sms_dialog.h"
#include "services/dialling.h"
#include "session/app_context.h"
#include "session/profiles.h"
#include "session/reload.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kTextNumberCaption = 126;  // "Číslo"
constexpr int kTextNumberPrompt = 127;   // "Zadajte číslo"

std::optional<std::string> AskNumberInBox(QWidget* parent) {
  QInputDialog box(parent);
  box.setWindowTitle(ToQString(MessageText(kTextNumberCaption)));
  // "čí&slo": the word's first letter without a diacritic mark.
  box.setLabelText(WithKey(ToQString(MessageText(kTextNumberPrompt)), QLatin1Char('s')));
  box.setCancelButtonText(CancelButtonText());
  if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(kDialNumberMax);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return ToCp1250(box.textValue());
}

ProfileHooks HooksFor(WindowServices& services) {
  AppContext& context = services.Context();
  ProfileHooks hooks;
  hooks.save_window_placements = [&services] { services.SaveWindowPlacements(); };
  hooks.restore_window_placements = [&services] { services.RestoreWindowPlacements(); };
  hooks.show_local_list = [&context] {
    context.view.current_view = ViewKind::kLocalList;
    context.session.ForgetSelection();
  };
  hooks.reload = [&services] { services.RunCommand(Command::kReload); };
  hooks.leave_lists = [&context] { return SaveListsOrAsk(context, kDropWithoutSaving); };
  hooks.profile_shown = [&services, &context] {
    context.ui.RefreshStatus();
    services.RefreshView();
  };
  return hooks;
}

}  // namespace

DialSelection DialSelectionOf(const ViewSelection& selection) {
  DialSelection dial;
  if (selection.entry) {
    dial.phonebook_number = selection.entry->number;
  } else if (selection.sms) {
    dial.message_number = selection.sms->address;
  } else if (selection.calendar_entry) {
    dial.calendar_entry = DialSelection::CalendarItem{
        static_cast<int>(selection.calendar_entry->type), selection.calendar_entry->description};
  } else if (!selection.number.empty()) {
    // A row with a number but no phonebook record (a contact card's line).
    dial.phonebook_number = selection.number;
  }
  return dial;
}

void DialCommand(AppContext& context, const AskNumberFn& ask) {
  const std::optional<std::string> number = ChooseDialNumber(
      DialSelectionOf(context.view.selection), [&context] { return context.connection.Connect(); },
      ask);
  if (number) DialNumber(context.connection, *number);
}

CommandBindings PhoneDialogCommands() {
  InstallCustomColours();
  // "Odoslať len v rozsahu indexou:" as last confirmed: for the run, not saved.
  auto index_range_only = std::make_shared<bool>(false);
  // The text of an SMS dialog closed without storing or sending it, for the next one.
  auto sms_draft = std::make_shared<std::string>();
  CommandBindings bindings = {
      {Command::kSendSms,
       [sms_draft](WindowServices& s) {
         if (!s.Context().connection.Connect()) return;
         SmsDialog dialog(s.Context(), s.Window(), sms_draft.get());
         dialog.exec();
       }},
      {Command::kLocks,
       [](WindowServices& s) {
         LockDialog dialog(s.Context(), s.Window());
         dialog.exec();
       }},
      {Command::kForwarding,
       [](WindowServices& s) {
         ForwardDialog dialog(s.Context(), s.Window());
         dialog.exec();
       }},
      {Command::kLanguage,
       [](WindowServices& s) {
         AppContext& context = s.Context();
         if (!context.connection.Connect()) return;
         LanguageDialog dialog(context.link, s.Window());
         if (dialog.exec() == QDialog::Accepted) dialog.choice().Accept(context.link);
       }},
      {Command::kCall,
       [](WindowServices& s) {
         QWidget* parent = s.Window();
         DialCommand(s.Context(), [parent] { return AskNumberInBox(parent); });
       }},
      {Command::kCommunications,
       [](WindowServices& s) {
         SetupDialog dialog(s.Context().settings, s.Window());
         if (dialog.exec() != QDialog::Accepted) return;
         ApplySetupForm(s.Context(), dialog.Form());
         s.RefreshView();
       }},
      {Command::kOptions,
       [](WindowServices& s) {
         PreferenceDialog dialog(s.Context().settings, s.Window());
         if (dialog.exec() == QDialog::Accepted) {
           ApplyPreferenceForm(s.Context().settings, dialog.Form());
         }
       }},
      {Command::kSendPhoneList,
       [index_range_only](WindowServices& s) {
         SaveDialog dialog(SaveFormFrom(s.Context().settings, *index_range_only), s.Window());
         if (dialog.exec() != QDialog::Accepted) return;
         SendPhonebookForm(s.Context(), dialog.Form(), *index_range_only);
         s.RefreshView();
       }},
      {Command::kNewProfile,
       [](WindowServices& s) {
         ProfileNewDialog dialog(s.Window());
         if (dialog.exec() != QDialog::Accepted) return;
         AppContext& context = s.Context();
         const NewProfileResult result = NewProfile(context.settings, dialog.name(), HooksFor(s));
         if (result == NewProfileResult::kReserved) context.ui.ShowError(kReservedProfileNameText);
         if (result == NewProfileResult::kNoFreeSlot) context.ui.ShowError(kNoFreeProfileSlotText);
       }},
      {Command::kDeleteProfile,
       [](WindowServices& s) {
         ProfileListDialog dialog(s.Context().settings, ProfileListMode::kDelete, s.Window());
         if (dialog.exec() != QDialog::Accepted || dialog.chosen().empty()) return;
         DeleteProfile(s.Context().settings, dialog.chosen());
       }},
      {Command::kChangeProfile,
       [](WindowServices& s) {
         ProfileListDialog dialog(s.Context().settings, ProfileListMode::kChange, s.Window());
         if (dialog.exec() != QDialog::Accepted) return;
         if (IsReservedProfileName(dialog.chosen())) {
           s.Context().ui.ShowError(kReservedProfileNameText);
           return;
         }
         ChangeProfile(s.Context().settings, dialog.chosen(), HooksFor(s));
       }},
      {Command::kFont,
       [](WindowServices& s) {
         if (ChooseListFont(s.Window(), s.Context().settings)) s.RefreshView();
       }},
  };
  for (const Command command :
       {Command::kSelectionBackground, Command::kSelectionColour, Command::kColourIndex,
        Command::kColourName, Command::kColourNumber, Command::kColourSmsNumber,
        Command::kColourPhoneIndex, Command::kColourMessage}) {
    bindings.push_back({command, [command](WindowServices& s) {
                          if (ChooseTextColour(s.Window(), s.Context().settings, command)) {
                            s.RefreshView();
                          }
                        }});
  }
  return bindings;
}

}  // namespace tavoli
