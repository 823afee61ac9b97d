/*
 * Supplies a tool's arguments as UTF-8, converted from the wide command line on Windows and passed
 * through from main elsewhere.
 */
#include "usertext/arguments.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include "usertext/console_text.h"

Utf8Arguments::Utf8Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without a wide command line the narrow one is all there is.
  if (wide == nullptr) return;
  for (int i = 0; i < count; ++i) texts_.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  // Taken only after texts_ has stopped growing, since a reallocation would move short strings'
  // characters.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
  argc_ = count;
  argv_ = pointers_.data();
}
#else
Utf8Arguments::Utf8Arguments(int argc, char** argv) : argc_(argc), argv_(argv) {}
#endif
