// d88put [-C DIR] [--disk N] IMAGE OUTPUT: writes a copy of a D88 image with
// Disk A's files replaced by the edited ones d88cut once cut from it, or
// the files of an N88-BASIC disk by those d88get once wrote.

#include "run_put.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Put(args.argc(), args.argv());
}
