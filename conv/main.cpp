// d88conv [-f] [--disk N] [--double-step] INPUT OUTPUT: writes a disk of a
// D88 or raw image as D88, raw or HFE.

#include "run_conv.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Conv(args.argc(), args.argv());
}
