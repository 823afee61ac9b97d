// d88ls [--table FILE] [--json] IMAGE: lists the disks of a D88 image and the
// files a table gives each.

#include "run_ls.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Ls(args.argc(), args.argv());
}
