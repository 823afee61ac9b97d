#ifndef DISKFILES_PLAIN_NAME_H_
#define DISKFILES_PLAIN_NAME_H_

// Whether a name that comes from a table or a disk may be a file's name in a
// folder as it stands, on every system the tools run on: never a path, a
// drive, a device or a name a system would change.

#include <cstddef>
#include <string>

// The longest name, in bytes.
constexpr std::size_t kLongestPlainName = 255;

// Why `name` is not one plain file name ("it holds \"/\"", "it is a device
// name"), or empty when it is one.
std::string WhyNotPlainName(const std::string& name);

#endif  // DISKFILES_PLAIN_NAME_H_
