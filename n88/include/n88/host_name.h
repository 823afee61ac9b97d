#ifndef N88_HOST_NAME_H_
#define N88_HOST_NAME_H_

// A directory entry's name as a file name on the host, and back. The name
// and extension lose the blanks at their ends and are joined as NAME.EXT (no
// dot without an extension); half-width katakana become Unicode, 0x5C the
// yen sign, and every byte that cannot stand in a file name on every system
// (/ \ : * ? " < > |, control and graphics bytes), a dot and % itself become
// %XX, so that every host name leads back to exactly its 9 bytes. A name
// that would be empty, or one that Windows keeps for a device (CON, AUX,
// COM1, CONIN$, ...), has its first byte as %XX too.

#include <string>

constexpr int kN88NameBytes = 6;
constexpr int kN88ExtensionBytes = 3;
constexpr int kN88EntryNameBytes = kN88NameBytes + kN88ExtensionBytes;

// The host name of the 9 bytes at `name`, in UTF-8.
std::string N88HostName(const unsigned char* name);
// The 9 bytes whose host name is `hostName`, into `name`; false when no
// entry's name has that host name.
bool N88NameOfHostName(const std::string& hostName, unsigned char* name);
// The key under which two host names are one file on a system that ignores
// the case of ASCII letters.
std::string N88HostNameKey(const std::string& hostName);

#endif  // N88_HOST_NAME_H_
