#ifndef USERTEXT_TABLE_OPTION_H_
#define USERTEXT_TABLE_OPTION_H_

// --table FILE, as every tool that reads a disk's files by a table takes it:
// the table's file instead of the game's own table.

#include <string>

#include "usertext/option_parser.h"

// The option, reported as `id`.
OptionForm TableOption(int id);

// The line of the tools' help that tells of it, to be joined to the rest.
#define D88_TABLE_OPTION_HELP \
  "      --table FILE  the disks and files of another game (d88table(5))\n"

// The problem with its value ("--table needs a file"), or empty.
std::string TableValueProblem(const char* value);

#endif  // USERTEXT_TABLE_OPTION_H_
