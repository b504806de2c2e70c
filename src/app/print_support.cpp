/*
 * Turns the plugin's exported factory into an owned PrintSupport, passing a failed lookup on as
 * nullptr.
 */
#include "app/print_support.h"

#include "app/plugin_library.h"

namespace tavoli {

std::unique_ptr<PrintSupport> LoadPrintSupport(std::string* error) {
  const auto make = reinterpret_cast<MakePrintSupportFunction>(
      PluginEntry(kPrintSupportPlugin, kPrintSupportEntry, error));
  return make ? std::unique_ptr<PrintSupport>(make()) : nullptr;
}

}  // namespace tavoli
