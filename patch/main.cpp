// d88patch make|apply|show: a patch of Disk A's five files, made from two
// D88 images and applied to any dump whose files are the same.

#include "run_patch.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Patch(args.argc(), args.argv());
}
