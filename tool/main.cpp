// d88cut IMAGE: visits every disk of a D88 image, reports the game's Disk A and
// Disk B, and cuts Disk A's five files into the current directory.

#include "d88cut/run_d88cut.h"
#include "usertext/arguments.h"

int main(int argc, char** argv) {
  Utf8Arguments args(argc, argv);
  return RunD88Cut(args.argc(), args.argv());
}
