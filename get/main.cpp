// d88get [--table FILE] [--disk N] [-C DIR] [-f] IMAGE [NAME...]: writes
// files of a disk of a D88 image, each exactly as the disk holds it.

#include "run_get.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Get(args.argc(), args.argv());
}
