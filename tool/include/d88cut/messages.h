#ifndef D88CUT_MESSAGES_H_
#define D88CUT_MESSAGES_H_

// Every console text and format of d88cut, Shift_JIS (code page 932) byte
// strings. Written as escapes so that no compiler's execution character set
// can alter them; literals are split where a hex escape would swallow the next
// character.

// "Usage: %s [d88file]\n"
inline constexpr char kUsageFormat[] = "Usage: %s [d88file]\n";
// Name shown when the program is started without argv[0].
inline constexpr char kFallbackProgramName[] = "d88cut";

// "ファイルをオープンできません.\n"
inline constexpr char kCannotOpen[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xf0\x83\x49\x81\x5b\x83\x76\x83\x93"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1" ".\n";

// After kCannotOpen, when the image could not be opened for a reason that a
// missing or unreadable file does not have: too large to be a D88 image, or
// no memory to read it (the image's path as shown, the system's reason).
inline constexpr char kCannotOpenReasonFormat[] = "d88cut: %s: cannot open: %s\n";
// After kCannotOpen, when a read of the opened image failed (the image's path
// as shown, the system's reason).
inline constexpr char kCannotReadFormat[] = "d88cut: %s: cannot read: %s\n";

// "Disk A を認識しました.\n"
inline constexpr char kDiskARecognised[] =
    "Disk A \x82\xf0\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd" ".\n";

// "Disk B を認識しました.\n"
inline constexpr char kDiskBRecognised[] =
    "Disk B \x82\xf0\x94\x46\x8e\xaf\x82\xb5\x82\xdc\x82\xb5\x82\xbd" ".\n";

// "cutting ... %s\n"
inline constexpr char kCuttingFormat[] = "cutting ... %s\n";

// The tool's own words on standard error, after the fixed texts above: a file
// cut short (name, bytes written, table size) and an output that could not be
// put in place (name, the system's reason).
inline constexpr char kShortCutFormat[] =
    "d88cut: %s: warning: only %d of %d bytes could be read\n";
inline constexpr char kCannotWriteFormat[] = "d88cut: %s: cannot write: %s\n";
// A file whose sectors the image marks as not read cleanly (name, then how
// many and which, e.g. "2 of 48 sectors are marked in the image: ...").
inline constexpr char kMarkedSectorsFormat[] = "d88cut: %s: warning: %s\n";
// The image's directory goes on past the disks that are read (the image's
// path as shown, the number of disks read, twice).
inline constexpr char kMoreDisksFormat[] =
    "d88cut: %s: warning: the image lists more than %d disks; only the first "
    "%d were read\n";
// Standard output could not be written (the system's reason).
inline constexpr char kStandardOutputFormat[] =
    "d88cut: standard output: %s\n";

#endif  // D88CUT_MESSAGES_H_
