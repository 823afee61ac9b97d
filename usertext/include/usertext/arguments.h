#ifndef USERTEXT_ARGUMENTS_H_
#define USERTEXT_ARGUMENTS_H_

// The program's arguments in the one form the tools keep names in. On
// Windows the narrow argv can carry only names of the ANSI code page (any
// other character arrives as '?'), so the arguments are taken from the wide
// command line and held as UTF-8; elsewhere they are main's argv, unchanged.
//
//   int main(int argc, char** argv) {
//     Utf8Arguments args(argc, argv);
//     return Run(args.argc(), args.argv());
//   }

#include <string>
#include <vector>

class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int argc() const { return argc_; }
  // Null-terminated, as main's argv; valid while this object lives.
  char** argv() { return argv_; }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
  int argc_;
  char** argv_;
};

#endif  // USERTEXT_ARGUMENTS_H_
