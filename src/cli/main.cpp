// tavolictl: the command-line front end over the core of Tavoli.
#include <cstdio>

#include "cli/commands.h"
#include "cli/frame.h"

int main(int argc, char** argv) {
  using namespace tavoli::cli;
  CLI::App app{"Tavoli: manage a GSM phone of the C35i class over a serial line", "tavolictl"};
  app.require_subcommand(1);
  Frame frame;
  auto& o = frame.options;
  app.add_option("--device", o.device, "serial device of the phone (overrides the port setting)");
  app.add_option("--speed", o.speed, "line speed in bit/s")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", o.data_dir, "folder of Tavoli.ini and the local files");
  app.add_option("--profile", o.profile, "settings profile to use");
  app.add_option("--reply-timeout", o.reply_timeout,
                 "longest silence of the phone, in hundredths of a second")
      ->check(CLI::Range(1, 32767));
  app.add_flag("--cp1250", o.raw_cp1250, "write texts as cp1250 bytes instead of UTF-8");

  for (RegisterFn reg : kCommandFamilies) reg(app, frame);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? kExitOk : kExitUsage;
  }
  return frame.action ? frame.action() : kExitUsage;
}
