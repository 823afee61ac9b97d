/*
 * Turns a table file's TOML text into a FileTable, or into one line saying where and why it is
 * refused. ReadTableFile loads the bytes up to a size limit and hands them to ReadTableText, which
 * rewrites them with SafeTableText, parses them and gives the root table to a Checker. The Checker
 * goes down from the root to each disk, then to its match and files; the first failure writes the
 * problem and returns false through every caller. Sector layouts are read before the places
 * checked against them. The caller's table is emptied first and filled only when everything has
 * passed.
 */
#include "tablefile/table_file.h"

#include <toml++/toml.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "d88/user_path.h"
#include "diskfiles/plain_name.h"
#include "safe_text.h"

namespace {

// Logical tracks count both sides: Place splits 163 into cylinder 81, side 1.
constexpr int kLastTrack = 163;
constexpr int kLargestSizeCode = 7;
// R is a single byte in a record's header.
constexpr int kLargestR = 255;

std::string Number(std::int64_t value) { return std::to_string(value); }

// Checks a table whole; the first fault found is the refusal.
class Checker {
 public:
  Checker(const std::string& shown, std::string* problem) : shown_(shown), problem_(problem) {}

  // Always false, so that a check can refuse with "return Fail(...)" or "*ok = Fail(...)".
  bool Fail(const toml::source_region& at, const std::string& reason) {
    *problem_ = shown_ + ":" + Number(at.begin.line) + ":" + Number(at.begin.column) + ": " +
                reason;
    return false;
  }

  // Refuses a key outside `known`.
  bool OnlyKeys(const toml::table& table, std::initializer_list<std::string_view> known,
                const std::string& where) {
    // toml++ walks a table in key order, so of two unknown keys the one named is the first by
    // name, not by place in the file.
    for (auto&& [key, node] : table) {
      bool found = false;
      for (const std::string_view name : known) found = found || key.str() == name;
      if (!found) {
        return Fail(key.source(), "unknown key \"" + std::string(key.str()) + "\" in " + where);
      }
    }
    return true;
  }

  // The whole number at `key`, from `low` to `high`; `fallback` when it is
  // absent and optional.
  bool Whole(const toml::table& table, const char* key, const std::string& where,
             std::int64_t low, std::int64_t high, std::int64_t* value, bool optional = false) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
      // The fallback is what the caller already stored in *value, which stays untouched here.
      if (optional) return true;
      // An absent key has no position of its own, so the refusal points at the table that lacks
      // it.
      return Fail(table.source(), where + " has no \"" + key + "\"");
    }
    if (!node->is_integer()) {
      return Fail(node->source(), std::string("\"") + key + "\" must be a whole number");
    }
    *value = node->as_integer()->get();
    if (*value < low || *value > high) {
      return Fail(node->source(), std::string(key) + " " + Number(*value) + " is outside " +
                                      Number(low) + "-" + Number(high));
    }
    return true;
  }

  // Works as Whole does for absent keys. An empty text passes; a caller that needs more, as Disk
  // does for its name, checks that itself.
  bool Text(const toml::table& table, const char* key, const std::string& where,
            std::string* value, bool optional = false) {
    const toml::node* node = table.get(key);
    if (node == nullptr) {
      if (optional) return true;
      return Fail(table.source(), where + " has no \"" + key + "\"");
    }
    if (!node->is_string()) return Fail(node->source(), std::string("\"") + key + "\" must be a text");
    *value = node->as_string()->get();
    return true;
  }

  // The table at `key`, or nullptr when absent (a refusal when not optional).
  const toml::table* Table(const toml::table& table, const char* key, const std::string& where,
                           bool* ok, bool optional = false) {
    // Null can mean absent or refused, and *ok tells them apart. It is only ever cleared here, so
    // the caller must set it to true first and test it before using the pointer.
    const toml::node* node = table.get(key);
    if (node == nullptr) {
      if (!optional) *ok = Fail(table.source(), where + " has no \"" + key + "\"");
      return nullptr;
    }
    if (!node->is_table()) {
      *ok = Fail(node->source(), std::string("\"") + key + "\" must be a table");
      return nullptr;
    }
    return node->as_table();
  }

  // The list of tables at `key` ([[key]]), or nullptr when absent.
  const toml::array* Tables(const toml::table& table, const char* key, bool* ok) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return nullptr;
    if (!node->is_array_of_tables()) {
      *ok = Fail(node->source(), std::string("\"") + key + "\" must be a list of tables ([[" +
                                     key + "]])");
      return nullptr;
    }
    return node->as_array();
  }

  bool Layout(const toml::table& sectors, SectorLayout* layout) {
    const std::string where = "\"sectors\"";
    if (!OnlyKeys(sectors, {"first", "last", "n"}, where)) return false;
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::int64_t n = 0;
    // The order matters: `first` must be read before it serves as the lower bound of `last`. With
    // first = 5, a last of 3 is refused as outside 5-255.
    if (!Whole(sectors, "first", where, 0, kLargestR, &first) ||
        !Whole(sectors, "last", where, first, kLargestR, &last) ||
        !Whole(sectors, "n", where, 0, kLargestSizeCode, &n)) {
      return false;
    }
    *layout = SectorLayout{static_cast<int>(first), static_cast<int>(last), static_cast<int>(n)};
    return true;
  }

  // A track and a sector of `layout`'s range.
  bool Place(const toml::table& table, const std::string& where, const SectorLayout& layout,
             SectorAddress* at) {
    std::int64_t track = 0;
    std::int64_t r = 0;
    if (!Whole(table, "track", where, 0, kLastTrack, &track) ||
        !Whole(table, "sector", where, layout.first, layout.last, &r)) {
      return false;
    }
    // Track 67 becomes cylinder 33, side 1.
    const int t = static_cast<int>(track);
    *at = SectorAddress{t, t >> 1, t & 1, static_cast<int>(r)};
    return true;
  }

  // Appends to out->bytes, so `out` must come in with none; Root starts each disk from a fresh
  // DiskFiles.
  bool Match(const toml::table& match, const SectorLayout& layout, DiskMatch* out) {
    const std::string where = "\"match\"";
    if (!OnlyKeys(match, {"track", "sector", "offset", "bytes"}, where) ||
        !Place(match, where, layout, &out->at)) {
      return false;
    }
    out->sizeCode = layout.sizeCode;
    std::int64_t offset = 0;
    if (!Whole(match, "offset", where, 0, layout.SectorBytes() - 1, &offset, true)) return false;
    out->offset = static_cast<int>(offset);
    std::string hex;
    if (!Text(match, "bytes", where, &hex)) return false;
    // Not null: Text has just found this key.
    const toml::source_region& at = match.get("bytes")->source();
    std::string digits;
    for (const char c : hex) {
      // Blanks may stand anywhere between digits: "DE AD" and "DEAD" give the same two bytes.
      if (c == ' ' || c == '\t') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c))) {
        return Fail(at, "\"bytes\" is not hex: it holds \"" + std::string(1, c) + "\"");
      }
      digits += c;
    }
    if (digits.empty()) return Fail(at, "\"bytes\" is empty");
    if (digits.size() % 2 != 0) return Fail(at, "\"bytes\" holds an odd number of hex digits");
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      // std::stoi cannot throw here, as the loop above let only hex digits through and their
      // number is even.
      out->bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    // The end is exclusive: in a sector of 256 bytes, 6 bytes at offset 250 end at 256 and fit,
    // while 7 are refused.
    const std::int64_t end = offset + static_cast<std::int64_t>(out->bytes.size());
    if (end > layout.SectorBytes()) {
      return Fail(at, "\"bytes\" reaches past the sector: " + Number(out->bytes.size()) +
                          " bytes at offset " + Number(offset) + " of a sector of " +
                          Number(layout.SectorBytes()));
    }
    return true;
  }

  bool File(const toml::table& file, const std::string& disk, const SectorLayout& layout,
            std::set<std::string>* names, DiskFile* out) {
    const std::string where = "a [[disk.file]]";
    if (!OnlyKeys(file, {"name", "track", "sector", "offset", "size", "sha1"}, where)) return false;
    std::string name;
    if (!Text(file, "name", where, &name)) return false;
    const toml::source_region& nameAt = file.get("name")->source();
    const std::string why = WhyNotPlainName(name);
    if (!why.empty()) {
      return Fail(nameAt, "file name \"" + Escaped(name) +
                              "\" is not one plain file name on every system: " + why);
    }
    // The set belongs to one disk, so two disks may each have a file of the same name.
    if (!names->insert(name).second) {
      return Fail(nameAt, "two files named \"" + name + "\" on " + disk);
    }
    SectorAddress at{};
    std::int64_t offset = 0;
    std::int64_t size = 0;
    if (!Place(file, where, layout, &at) ||
        !Whole(file, "offset", where, 0, layout.SectorBytes() - 1, &offset, true) ||
        !Whole(file, "size", where, 1, kLargestTableFile, &size)) {
      return false;
    }
    *out = FileFrom(name, at.track, at.r, static_cast<int>(size), layout, static_cast<int>(offset));
    // Read only after FileFrom, whose result replaces the whole of *out and would wipe a digest
    // stored earlier.
    if (!Text(file, "sha1", where, &out->sha1, true)) return false;
    // Asks for the key, not for a text that isn't empty: an absent sha1 is allowed, but sha1 = ""
    // is refused for not having 40 digits.
    if (file.get("sha1") != nullptr) {
      bool hex = out->sha1.size() == 40;
      for (char& c : out->sha1) {
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        // Lowered in place, so a digest is kept in one form however the table wrote it.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      if (!hex) return Fail(file.get("sha1")->source(), "\"sha1\" is not 40 hex digits");
    }
    return true;
  }

  bool Disk(const toml::table& disk, const SectorLayout* shared, DiskFiles* out) {
    const std::string where = "a [[disk]]";
    if (!OnlyKeys(disk, {"name", "sectors", "match", "file"}, where) ||
        !Text(disk, "name", where, &out->name)) {
      return false;
    }
    if (out->name.empty()) return Fail(disk.get("name")->source(), "the disk's \"name\" is empty");
    bool ok = true;
    // A disk's own "sectors" replaces the shared layout whole; nothing is merged, as Layout
    // requires all three keys.
    const toml::table* sectors = Table(disk, "sectors", where, &ok, true);
    if (!ok) return false;
    if (sectors != nullptr) {
      if (!Layout(*sectors, &out->layout)) return false;
    } else if (shared != nullptr) {
      out->layout = *shared;
    } else {
      return Fail(disk.source(), where + " has no \"sectors\", and the table gives none");
    }
    const toml::table* match = Table(disk, "match", where, &ok);
    // "match" is not optional, so a null pointer comes with ok false and is never dereferenced.
    // The layout must be settled by now, because it bounds the match's sector, offset and bytes.
    if (!ok || !Match(*match, out->layout, &out->match)) return false;
    out->recognisable = true;
    const toml::array* files = Tables(disk, "file", &ok);
    if (!ok) return false;
    std::set<std::string> names;
    // A disk without files is allowed; it can still be recognised by its match.
    if (files == nullptr) return true;
    // Tables has made sure that each element is a table, so as_table() is not null here.
    for (const toml::node& node : *files) {
      DiskFile file;
      if (!File(*node.as_table(), "\"" + out->name + "\"", out->layout, &names, &file)) {
        return false;
      }
      out->files.push_back(std::move(file));
    }
    return true;
  }

  bool Root(const toml::table& root, FileTable* table) {
    if (!OnlyKeys(root, {"format", "game", "sectors", "disk"}, "the table")) return false;
    const toml::node* format = root.get("format");
    if (format == nullptr) return Fail(root.source(), "no \"format\": this reads format 1");
    if (!format->is_integer() || format->as_integer()->get() != kTableFormat) {
      return Fail(format->source(), "format " + Shown(*format) +
                                        " is not known: this reads format " + Number(kTableFormat));
    }
    if (!Text(root, "game", "the table", &table->game)) return false;
    bool ok = true;
    const toml::table* sectors = Table(root, "sectors", "the table", &ok, true);
    if (!ok) return false;
    // Disk gets a pointer to this only when the table has "sectors"; null tells it that there is
    // no layout to fall back on.
    SectorLayout shared;
    if (sectors != nullptr && !Layout(*sectors, &shared)) return false;
    const toml::array* disks = Tables(root, "disk", &ok);
    if (!ok) return false;
    if (disks == nullptr || disks->empty()) return Fail(root.source(), "the table has no [[disk]]");
    for (const toml::node& node : *disks) {
      DiskFiles disk;
      if (!Disk(*node.as_table(), sectors != nullptr ? &shared : nullptr, &disk)) return false;
      table->disks.push_back(std::move(disk));
    }
    return true;
  }

  // Control bytes as \xNN, so that a refusal stays one line.
  static std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
      // Compared as unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative and
      // be escaped as control bytes.
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
      } else {
        out += c;
      }
    }
    return out;
  }

 private:
  // Words a refused "format": 2 shows as 2 and a text in quotes, while 1.0, a float, is "of
  // another type".
  static std::string Shown(const toml::node& node) {
    if (node.is_integer()) return Number(node.as_integer()->get());
    if (node.is_string()) return "\"" + Escaped(node.as_string()->get()) + "\"";
    return "of another type";
  }

  // Held by reference: the string given to the constructor must outlive the checker.
  const std::string& shown_;
  std::string* problem_;
};

}  // namespace

bool ReadTableText(const std::string& text, const std::string& shown, FileTable* table,
                   std::string* problem) {
  *table = FileTable();
  Checker checker(shown, problem);
  std::string safe;
  UnsafeCharacter unsafe;
  if (!SafeTableText(text, &safe, &unsafe)) {
    // The parser has not run yet, so the position is put together by hand for Fail to print.
    toml::source_region at{};
    at.begin.line = unsafe.line;
    at.begin.column = unsafe.column;
    char point[16];
    std::snprintf(point, sizeof point, "U+%04X", static_cast<unsigned>(unsafe.code));
    return checker.Fail(at, std::string("holds ") + point + " outside a text or a comment");
  }
  // Parse errors come back in the result, not as exceptions, so the result must be tested before
  // its table is used.
  toml::parse_result parsed = toml::parse(std::string_view(safe), std::string_view(shown));
  if (!parsed) {
    // The parser's words may quote the input, line ends and all.
    return checker.Fail(parsed.error().source(),
                        Checker::Escaped(std::string(parsed.error().description())));
  }
  // Filled apart from *table, so a refusal halfway through leaves the caller an empty table, not
  // some of the disks.
  FileTable read;
  if (!checker.Root(parsed.table(), &read)) return false;
  *table = std::move(read);
  return true;
}

bool ReadTableFile(const char* path, FileTable* table, std::string* problem) {
  *table = FileTable();
  // Binary, so that Windows does not translate line ends before the text is checked.
  std::ifstream in(UserPath(path), std::ios::binary);
  if (!in) {
    *problem = std::string(path) + ": cannot read: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char chunk[65536];
  // The last, short chunk makes read() fail, yet gcount() still counts its bytes. A file of 70,000
  // bytes arrives as 65,536 and then 4,464; the next read gives 0 and ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Tested after each chunk, so an oversized input is given up at most one chunk past the limit.
    // A file of exactly the limit passes.
    if (static_cast<std::int64_t>(text.size()) > kLargestTableText) {
      *problem = std::string(path) + ": more than " + Number(kLargestTableText) +
                 " bytes: too large for a table";
      return false;
    }
  }
  // Reaching the end sets eof and fail but not bad, so this catches a read error and keeps a text
  // cut short from being parsed.
  if (in.bad()) {
    *problem = std::string(path) + ": cannot read: " + std::strerror(errno);
    return false;
  }
  // `path` becomes a temporary string that lasts until the call returns, as long as the checker
  // refers to it.
  return ReadTableText(text, path, table, problem);
}
