#include "session/settings_forms.h"

#include <algorithm>
#include <charconv>

#include "session/phonebook_operations.h"

namespace tavoli {
namespace {

constexpr std::size_t kCountryCodeLength = 16;

bool WholeNumber(std::string_view text, std::int32_t& value) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  std::int32_t parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

}  // namespace

SetupForm SetupFormFrom(const Settings& settings) {
  SetupForm form;
  form.port = settings.port >= 2 && settings.port <= kSerialPorts ? settings.port : 1;
  const bool known =
      std::find(kSetupSpeeds.begin(), kSetupSpeeds.end(), settings.speed) != kSetupSpeeds.end();
  form.speed = known ? settings.speed : 19200;
  return form;
}

bool ApplySetupForm(AppContext& context, const SetupForm& form) {
  context.settings.port = static_cast<std::int16_t>(std::clamp(form.port, 1, kSerialPorts));
  context.settings.speed = form.speed;
  if (context.connection.Connected()) {
    context.connection.Disconnect();
    context.connection.Connect();
    context.session.TellConnectionChanged();
  }
  return context.connection.Connected();
}

PreferenceForm PreferenceFormFrom(const Settings& settings) {
  return {settings.country_code, settings.no_load_on, settings.no_load_fd, settings.mini_help_off};
}

void ApplyPreferenceForm(Settings& settings, const PreferenceForm& form) {
  settings.country_code =
      form.country_code.substr(0, std::min(form.country_code.size(), kCountryCodeLength));
  settings.no_load_on = form.no_load_on;
  settings.no_load_fd = form.no_load_fd;
  settings.mini_help_off = form.mini_help_off;
}

SaveForm SaveFormFrom(const Settings& settings, bool index_range_only) {
  SaveForm form;
  form.index_range_only = index_range_only;
  form.index_min = std::to_string(settings.index_min);
  form.index_max = std::to_string(settings.index_max);
  return form;
}

bool SendPhonebookForm(AppContext& context, const SaveForm& form, bool& index_range_only) {
  const Session& session = context.session;
  const PhoneBookList* list = nullptr;
  SessionList which = SessionList::kPhoneList;
  if (context.view.current_view == ViewKind::kLocalList && session.local_list()) {
    list = &session.local_list()->entries;
    which = SessionList::kLocalList;
  } else if (context.view.current_view == ViewKind::kPhoneList && session.phone_list()) {
    list = &*session.phone_list();
  }
  if (list == nullptr || !context.connection.Connect()) return false;
  index_range_only = form.index_range_only;
  WholeNumber(form.index_min, context.settings.index_min);
  WholeNumber(form.index_max, context.settings.index_max);
  StorageSet storages = 0;
  for (std::size_t i = 0; i < kSaveStorages.size(); ++i) {
    if (form.storages[i]) storages |= StorageBit(kSaveStorages[i]);
  }
  for (const int storage : StoragesSentEmpty(*list, storages)) {
    if (!context.ui.Confirm(SentEmptyText(storage) + std::string(". Pokračovať?"_cp))) return false;
  }
  const IndexRange range{index_range_only, context.settings.index_min, context.settings.index_max};
  return SendPhonebook(context, which, storages, form.only_changed, range);
}

}  // namespace tavoli
