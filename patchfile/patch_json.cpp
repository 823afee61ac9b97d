/*
 * Writes a patch as JSON text and reads it back. Reading goes in stages: a NUL byte is refused, a
 * walk without building anything bounds the nesting, the full parse follows, and Reader then
 * checks files, digests and runs against the disk's known files. The first fault ends the reading
 * and its reason goes to the one `problem` string. ReadPatchSource shares the early stages but
 * needs no known files, so it can be called first to learn which file system and names a document
 * speaks of.
 */
#include "patchfile/patch_json.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>

#include "usertext/hex_digits.h"

namespace {

// Keys in the order they are set, as the document describes them.
using Json = nlohmann::ordered_json;

// Two hex digits per byte: a CRC-32 has 4 bytes, a SHA-1 has 20.
constexpr std::size_t kCrc32Digits = 8;
constexpr std::size_t kSha1Digits = 40;

std::string Hex(const std::vector<unsigned char>& bytes) {
  return HexDigits(bytes.data(), bytes.size());
}

Json DigestsJson(const FileDigests& digests) {
  // A braced list whose items are all pairs starting with a text becomes a JSON object, not a
  // list; PatchText builds its objects the same way.
  return Json{{"crc32", digests.crc32}, {"sha1", digests.sha1}};
}

// A JSON value as the problem shows it: short, on one line. A list or an
// object is only named, so that no depth of nesting is ever written out.
std::string Shown(const Json& value) {
  if (value.is_array()) return "a list";
  if (value.is_object()) return "an object";
  // Indent -1 keeps the text on one line. Escaping everything beyond ASCII means the cut below
  // cannot split a UTF-8 character, and the replace handler keeps dump from throwing on invalid
  // UTF-8.
  std::string text = value.dump(-1, ' ', true, Json::error_handler_t::replace);
  // 37 characters and the three dots make 40, the longest text that is shown whole.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A whole number from `low` to `high`.
bool WholeNumber(const Json& value, std::int64_t low, std::int64_t high, std::int64_t* number) {
  // Must come before the signed case: is_number_integer is also true for unsigned values, and one
  // above the signed 64-bit maximum would turn negative there. The cast of `high` needs it to be 0
  // or more.
  if (value.is_number_unsigned()) {
    const std::uint64_t u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(high)) return false;
    *number = static_cast<std::int64_t>(u);
  } else if (value.is_number_integer()) {
    *number = value.get<std::int64_t>();
  } else {
    // Fractions end here, even 1.0, since the parser keeps it as a floating-point number.
    return false;
  }
  return *number >= low && *number <= high;
}

// Lists and objects a document of format 1 nests at most: the document, its
// "files", a file, its "runs" or digests, a run. A few more are let by, so
// that an added key of a later format is still read as that format's;
// anything deeper is no patch, and is refused before the parse builds it.
constexpr std::size_t kDeepestNesting = 8;

// Walks the document's events without keeping them, to stop at the first
// list or object nested deeper than kDeepestNesting. Every other event is
// taken: the parse that follows says what else is wrong.
class NestingCheck : public nlohmann::json_sax<Json> {
 public:
  // Tells a stop for depth from a stop for bad syntax. Both end the walk with false, so callers
  // look at this and not at the result of sax_parse.
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    // Ends the walk with `tooDeep` still false; the parse that follows meets the same error and is
    // the one to report it.
    return false;
  }

 private:
  bool Enter() {
    // Counts the list or object being entered, so the eighth level passes and the ninth is
    // refused. Returning false ends the walk, so no later call can set `tooDeep` back.
    tooDeep = ++depth_ > kDeepestNesting;
    return !tooDeep;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  std::size_t depth_ = 0;
};

// Checks the files of one parsed document. Each reading method returns false as soon as something
// is wrong, after Fail has set the reason, and its caller passes that on without touching the
// reason. It holds `known` by reference and `problem` by pointer, so both must outlive it.
class Reader {
 public:
  Reader(const DiskFiles& known, std::string* problem) : known_(known), problem_(problem) {}

  // Gives back false so that a caller can set the reason and leave in one statement.
  bool Fail(const std::string& why) {
    *problem_ = why;
    return false;
  }

  // One digest of a "before" or "after" object, `where` naming it.
  bool ReadDigest(const Json& digests, const std::string& where, const char* key,
                  std::size_t digits, std::string* out) {
    const auto it = digests.find(key);
    if (it == digests.end() || !it->is_string()) {
      return Fail(where + " has no \"" + key + "\" text");
    }
    // The digest is decoded and written out again, so what is stored has the form HexDigits gives.
    // FileDigests compares texts, and digests must be spelled alike to be equal.
    std::vector<unsigned char> bytes;
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() != digits || !BytesFromHex(text, &bytes)) {
      return Fail(where + " \"" + key + "\" is not " + std::to_string(digits) +
                  " hex digits: " + Shown(*it));
    }
    *out = HexDigits(bytes.data(), bytes.size());
    return true;
  }

  bool ReadDigests(const Json& file, const std::string& name, const char* side,
                   FileDigests* digests) {
    const auto it = file.find(side);
    const std::string where = name + ": \"" + side + "\"";
    if (it == file.end() || !it->is_object()) return Fail(name + ": no \"" + side + "\" digests");
    return ReadDigest(*it, where, "crc32", kCrc32Digits, &digests->crc32) &&
           ReadDigest(*it, where, "sha1", kSha1Digits, &digests->sha1);
  }

  // Needs the row and size of `patch` set beforehand: the row names the file in messages and the
  // size bounds the runs. Each run is added only after all its checks, so the count of runs kept
  // also numbers the next one, from 1.
  bool ReadRuns(const Json& file, FilePatch* patch) {
    const std::string name = patch->row->name;
    const auto it = file.find("runs");
    if (it == file.end() || !it->is_array()) return Fail(name + ": no \"runs\" list");
    // Runs may touch but not overlap. After 3 bytes at offset 4 this is 7: the next run may start
    // at 7, while 6 is refused. That also forces them into offset order.
    std::int64_t end = 0;  // of the run before
    for (const Json& run : *it) {
      const std::string which = name + ": run " + std::to_string(patch->runs.size() + 1);
      if (!run.is_object()) return Fail(which + " is not an object");
      const auto offset = run.find("offset");
      const auto bytes = run.find("bytes");
      std::int64_t at = 0;
      if (offset == run.end() || !WholeNumber(*offset, 0, INT_MAX, &at)) {
        return Fail(which + ": \"offset\" is not a whole number from 0");
      }
      ChangedRun changed;
      changed.offset = static_cast<int>(at);
      if (bytes == run.end() || !bytes->is_string() ||
          !BytesFromHex(bytes->get_ref<const std::string&>(), &changed.bytes) || changed.bytes.empty()) {
        return Fail(which + ": \"bytes\" is not a text of hex digit pairs");
      }
      const std::int64_t length = static_cast<std::int64_t>(changed.bytes.size());
      // The sum is made in 64 bits, since an offset near INT_MAX plus a length would overflow an
      // int.
      if (at + length > patch->size) {
        return Fail(which + ", " + std::to_string(length) + " bytes at offset " +
                    std::to_string(at) + ", ends past the file's " + std::to_string(patch->size) +
                    " bytes");
      }
      if (at < end) {
        return Fail(which + " at offset " + std::to_string(at) +
                    " starts before the run before it ends, at " + std::to_string(end));
      }
      end = at + length;
      patch->runs.push_back(std::move(changed));
    }
    return true;
  }

  // Reads one entry of "files" into a local FilePatch and adds it to `patch` only when everything
  // in it held. The row and size come first because ReadRuns uses both.
  bool ReadFile(const Json& file, Patch* patch) {
    const std::string which = "file " + std::to_string(patch->files.size() + 1);
    if (!file.is_object()) return Fail(which + " is not an object");
    const auto name = file.find("name");
    if (name == file.end() || !name->is_string()) return Fail(which + " has no \"name\"");
    FilePatch read;
    // The row is kept as a pointer, not a copy: the check for a file given twice and the ordering
    // in ReadPatchText both compare addresses.
    read.row = known_.Named(name->get_ref<const std::string&>());
    if (read.row == nullptr) {
      return Fail(which + ": " + Shown(*name) + " is none of " + known_.Names());
    }
    const std::string shown = read.row->name;
    for (const FilePatch& earlier : patch->files) {
      if (earlier.row == read.row) return Fail(shown + " is given twice");
    }
    const auto size = file.find("size");
    std::int64_t bytes = 0;
    // The upper limit is what lets the size be narrowed to an int without loss.
    if (size == file.end() || !WholeNumber(*size, 1, INT_MAX, &bytes)) {
      return Fail(shown + ": \"size\" is not a whole number from 1");
    }
    read.size = static_cast<int>(bytes);
    if (!ReadDigests(file, shown, "before", &read.before) ||
        !ReadDigests(file, shown, "after", &read.after) || !ReadRuns(file, &read)) {
      return false;
    }
    patch->files.push_back(std::move(read));
    return true;
  }

 private:
  const DiskFiles& known_;
  std::string* problem_;
};

}  // namespace

// Every file needs a row that is not null, as its name is read from there. Keys come out in the
// order they are set here, since Json is the ordered kind.
std::string PatchText(const Patch& patch) {
  Json files = Json::array();
  for (const FilePatch& file : patch.files) {
    Json runs = Json::array();
    for (const ChangedRun& run : file.runs) {
      runs.push_back(Json{{"offset", run.offset}, {"bytes", Hex(run.bytes)}});
    }
    files.push_back(Json{{"name", file.row->name},
                         {"size", file.size},
                         {"before", DigestsJson(file.before)},
                         {"after", DigestsJson(file.after)},
                         {"runs", std::move(runs)}});
  }
  Json document{{"format", kPatchFormat}};
  // Left out when empty, not written as an empty text, which ReadPatchText refuses.
  if (!patch.game.empty()) document["game"] = patch.game;
  // Only a file system's patch says so: a table's reads as it always has.
  if (!patch.fileSystem.empty()) document["file_system"] = patch.fileSystem;
  document["files"] = std::move(files);
  return document.dump(2) + "\n";
}

namespace {

// The document of `text` when it is an object of format 1, else discarded.
Json PatchDocument(const std::string& text) {
  if (text.find('\0') != std::string::npos) return Json(Json::value_t::discarded);
  NestingCheck nesting;
  Json::sax_parse(text, &nesting);
  if (nesting.tooDeep) return Json(Json::value_t::discarded);
  // The last argument turns exceptions off: bad syntax gives a discarded value, which is no object
  // and so fails the test below.
  Json document = Json::parse(text, nullptr, false);
  std::int64_t number = 0;
  // The test for the key must precede document["format"], which on a document that is not const
  // would add a missing key.
  const bool format = document.is_object() && document.contains("format") &&
                      WholeNumber(document["format"], kPatchFormat, kPatchFormat, &number);
  return format ? document : Json(Json::value_t::discarded);
}

}  // namespace

// Only what PatchDocument discards makes this false. Faults further in are passed over: without a
// "files" list there are no names, and an entry that is no object or has no text as its name is
// skipped. ReadPatchText reports those.
bool ReadPatchSource(const std::string& text, PatchSource* source) {
  *source = PatchSource();
  const Json document = PatchDocument(text);
  if (document.is_discarded()) return false;
  const auto fileSystem = document.find("file_system");
  if (fileSystem != document.end() && fileSystem->is_string()) {
    source->fileSystem = fileSystem->get<std::string>();
  } else if (fileSystem != document.end()) {
    // A value of another type is kept as shown, 5 as "5", because an empty text would mean that
    // the document names no file system.
    source->fileSystem = Shown(*fileSystem);
  }
  const auto files = document.find("files");
  if (files == document.end() || !files->is_array()) return true;
  for (const Json& file : *files) {
    if (!file.is_object()) continue;
    const auto name = file.find("name");
    if (name != file.end() && name->is_string()) source->names.push_back(name->get<std::string>());
  }
  return true;
}

// Empties `patch` at once and collects into a local one, so after a failure the caller holds an
// empty patch and never half of one.
bool ReadPatchText(const std::string& text, const DiskFiles& known, Patch* patch,
                   std::string* problem) {
  *patch = Patch();
  Reader reader(known, problem);
  // The parse would end the document at a NUL byte and take what precedes
  // it; the whole file is the document.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    return reader.Fail("not a JSON document: a NUL byte at offset " + std::to_string(nul));
  }
  NestingCheck nesting;
  Json::sax_parse(text, &nesting);
  // Has to be asked before the parse, which would build the whole nested document in memory.
  if (nesting.tooDeep) {
    return reader.Fail("not a patch: lists and objects nested deeper than " +
                       std::to_string(kDeepestNesting));
  }
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return reader.Fail("not a JSON document");
  if (!document.is_object()) return reader.Fail("not a patch: the document is no object");
  const auto format = document.find("format");
  if (format == document.end()) return reader.Fail("not a patch: no \"format\" number");
  std::int64_t number = 0;
  if (!WholeNumber(*format, kPatchFormat, kPatchFormat, &number)) {
    return reader.Fail("format " + Shown(*format) + " is not known: this d88patch reads format " +
                       std::to_string(kPatchFormat));
  }
  Patch read;
  const auto game = document.find("game");
  if (game != document.end()) {
    if (!game->is_string() || game->get_ref<const std::string&>().empty()) {
      return reader.Fail("\"game\" is not a text");
    }
    read.game = game->get_ref<const std::string&>();
  }
  const auto fileSystem = document.find("file_system");
  if (fileSystem != document.end()) {
    if (!fileSystem->is_string() || fileSystem->get_ref<const std::string&>() != kN88FileSystem) {
      return reader.Fail("\"file_system\" " + Shown(*fileSystem) +
                         " is not known: this d88patch reads " + kN88FileSystem);
    }
    read.fileSystem = kN88FileSystem;
  }
  const auto files = document.find("files");
  if (files == document.end() || !files->is_array()) return reader.Fail("no \"files\" list");
  if (files->empty()) return reader.Fail("names no file");
  for (const Json& file : *files) {
    if (!reader.ReadFile(file, &read)) return false;
  }
  patch->game = read.game;
  patch->fileSystem = read.fileSystem;
  // In the disk's order, whatever the document's.
  for (const DiskFile& row : known.files) {
    // A document listing the disk's third file and then its first gives a patch with the first and
    // then the third. This relies on Named handing out pointers to the elements of known.files.
    // ReadFile lets each row in once, so no file is moved from twice.
    for (FilePatch& file : read.files) {
      if (file.row == &row) patch->files.push_back(std::move(file));
    }
  }
  return true;
}
