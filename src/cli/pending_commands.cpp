// NOT YET: placeholders until these commands are written on the reshaped
// catalogue, type model, package and memory objects. They must be filled
// in before this branch is merged.
#include "cli/commands.h"

namespace ocx::cli {

namespace {

int NotYet(const CommandArgs& args, CommandOutput& output) {
  output.Err(std::string("ocxwrap ") + CommandWord(args.command) + ": not yet\n");
  return kExitFailed;
}

}  // namespace

int RunList(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}
int RunWrap(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}
int RunCheck(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}
int RunUpdate(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}
int RunLearn(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}
int RunInstall(const CommandArgs& args, Platform&, CommandOutput& output) {
  return NotYet(args, output);
}

}  // namespace ocx::cli
