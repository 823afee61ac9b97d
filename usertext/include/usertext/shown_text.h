#ifndef USERTEXT_SHOWN_TEXT_H_
#define USERTEXT_SHOWN_TEXT_H_

// Text from outside the tool (a path, an argument) as a message shows it:
// control bytes (0x00 to 0x1F and 0x7F) as \xNN, so that no name can drive
// the terminal; other bytes as they are, since a name in Shift_JIS or UTF-8
// uses them all.

#include <string>

std::string ShownText(const std::string& text);

#endif  // USERTEXT_SHOWN_TEXT_H_
