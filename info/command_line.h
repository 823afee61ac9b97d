#ifndef INFO_COMMAND_LINE_H_
#define INFO_COMMAND_LINE_H_

// The command-line scan the report tools share: flags without values, and
// the other arguments kept in order as operands.

#include <string>
#include <vector>

// One option: its short and long spelling (either may be null) and the flag
// it sets.
struct OptionFlag {
  const char* shortName;
  const char* longName;
  bool* set;
};

// Sets the flag of every option given and collects the other arguments, in
// order, in *operands. A lone "-" is an operand like any other, and after
// "--" every argument is one. False, with the problem (escaped) in *problem,
// at the first unknown option.
bool ScanCommandLine(int argc, const char* const* argv,
                     const std::vector<OptionFlag>& options,
                     std::vector<const char*>* operands, std::string* problem);

#endif  // INFO_COMMAND_LINE_H_
