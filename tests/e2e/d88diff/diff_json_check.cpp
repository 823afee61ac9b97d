// The check that d88diff's JSON document says what its text says: the text's
// lines rebuilt from the document's values, in the text's words.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "tests/e2e/d88diff/diff_e2e_support.h"
#include "tests/e2e/d88diff/diff_json_check.h"

namespace d88test {

// Each search starts where the last match ended, so the lines must come in this order and two
// equal lines need two occurrences. Text between matches is skipped unchecked. A missing line ends
// only this function, and the caller's later checks still run.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t from = 0;
  for (const std::string& line : lines) {
    const std::size_t at = text.find(line, from);
    ASSERT_NE(at, std::string::npos) << "missing, in order: " << line << "\nin:\n"
                                     << text.substr(0, 20000);
    from = at + line.size();
  }
}

namespace {

// Surplus arguments are passed but ignored, so a format may use from none to four %lld and no
// other conversion. Anything past 255 characters is cut off, which is why text taken from the
// document is joined on with + and not sent through here.
std::string Fmt(const char* format, long long a, long long b = 0, long long c = 0,
                long long d = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

long long Int(const Json& value) { return value.get<long long>(); }

std::string Plural(long long n, const char* word) {
  return Fmt("%lld ", n) + word + (n == 1 ? "" : "s");
}

// Serves both a pair's sectors line and the closing summary line, so both objects must carry these
// three keys.
std::string CountsText(const Json& counts) {
  return Fmt("%lld compared, %lld differing, %lld in one image only",
             Int(counts["sectors_compared"]), Int(counts["sectors_differing"]),
             Int(counts["sectors_in_one_only"]));
}

std::string Text(const Json& value) { return value["text"].get<std::string>(); }

// Joins the differences of one record with "; " in the fixed order below. A record in one image
// only returns early, before any two-sided value is read.
std::string SectorFacts(const Json& sector) {
  const std::string in = sector["in"];
  if (in != "both") return in == "image1" ? "only in image 1" : "only in image 2";
  std::string facts;
  if (Int(sector["bytes_differing"]) > 0) {
    // The total is the shorter of the two held lengths: with 128 bytes held on one side and 256 on
    // the other, the line reads "of 128 bytes".
    facts =
        Fmt("data: %lld of %lld bytes differ, first at offset %lld", Int(sector["bytes_differing"]),
            std::min(Int(sector["held"][0]), Int(sector["held"][1])), Int(sector["first_offset"]));
  }
  // The text argument is built before the flag is tested, so the two-sided values must be present
  // for every record in both images, even where nothing differs.
  const auto add = [&](const char* key, const std::string& text) {
    if (!sector[key].get<bool>()) return;
    facts += (facts.empty() ? "" : "; ") + text;
  };
  // A side that holds fewer bytes than it states says so: 256 stated and 100 held gives "256 (the
  // file holds 100)".
  const auto length = [&](int side) {
    const long long stated = Int(sector["data_length"][side]);
    const long long held = Int(sector["held"][side]);
    return Fmt("%lld", stated) + (held < stated ? Fmt(" (the file holds %lld)", held) : "");
  };
  const auto versus = [&](const char* key) {
    return Text(sector[key][0]) + " vs " + Text(sector[key][1]);
  };
  add("data_length_differs", "data length: " + length(0) + " vs " + length(1));
  add("status_differs", "status: " + versus("status"));
  add("deleted_differs", "deleted mark: " + versus("deleted"));
  add("density_differs", "density: " + versus("density"));
  add("count_differs",
      Fmt("record count: %lld vs %lld", Int(sector["count"][0]), Int(sector["count"][1])));
  return facts;
}

std::string IdText(const Json& id) {
  std::string text =
      Fmt("R %lld (C %lld H %lld N %lld)", Int(id["r"]), Int(id["c"]), Int(id["h"]), Int(id["n"]));
  if (id["repeated"].get<bool>()) text += Fmt(", record %lld with this ID", Int(id["occurrence"]));
  return text;
}

std::string SectorLine(const Json& sector) {
  return Fmt("  track %lld ", Int(sector["track"])) + IdText(sector) + ": " + SectorFacts(sector) +
         "\n";
}

// Words a run of records in one of two ways. If first and last share one ID, only their occurrence
// numbers tell them apart, as in "records 2 to 5 with this ID"; otherwise both IDs are written
// out.
std::string RunLine(const Json& run) {
  const Json& a = run["first"];
  const Json& b = run["last"];
  std::string line = Fmt("  track %lld ", Int(run["track"]));
  if (a["c"] == b["c"] && a["h"] == b["h"] && a["r"] == b["r"] && a["n"] == b["n"]) {
    line +=
        Fmt("R %lld (C %lld H %lld N %lld), ", Int(a["r"]), Int(a["c"]), Int(a["h"]), Int(a["n"])) +
        Fmt("records %lld to %lld with this ID", Int(a["occurrence"]), Int(b["occurrence"]));
  } else {
    // A repeated ID ends in ", record n with this ID", so a comma closes that phrase before "to".
    line += IdText(a) + (a["repeated"].get<bool>() ? ", to " : " to ") + IdText(b);
  }
  const std::string in = run["in"];
  if (in != "both") {
    return line +
           Fmt(": %lld records only in image %lld\n", Int(run["records"]), in == "image1" ? 1 : 2);
  }
  std::string fields;
  const std::pair<const char*, const char*> keys[] = {
      {"data", "data"},       {"data_length", "data length"},
      {"status", "status"},   {"deleted", "deleted mark"},
      {"density", "density"}, {"count", "record count"}};
  // Fields with a count of zero are left out, and the rest keep the order of keys, giving for
  // example "data 3, record count 1".
  for (const auto& [key, word] : keys) {
    const long long n = Int(run["differing"][key]);
    if (n > 0) fields += (fields.empty() ? "" : ", ") + std::string(word) + Fmt(" %lld", n);
  }
  return line + Fmt(": %lld records differ (", Int(run["records"])) + fields + ")\n";
}

// Folds neighbouring numbers into ranges: 1, 2, 3, 7 gives "1-3, 7". Only a step of exactly one
// extends a range, so the tracks must come in ascending order to be folded.
std::string TrackRanges(const std::vector<long long>& tracks) {
  std::string out;
  for (std::size_t i = 0; i < tracks.size();) {
    std::size_t j = i;
    while (j + 1 < tracks.size() && tracks[j + 1] == tracks[j] + 1) ++j;
    out += (out.empty() ? "" : ", ") +
           (j == i ? Fmt("%lld", tracks[i]) : Fmt("%lld-%lld", tracks[i], tracks[j]));
    i = j + 1;
  }
  return out;
}

// What the document says, as fragments the text must hold in this order,
// and how many track and file lines it must have.
struct JsonFacts {
  std::vector<std::string> fragments;
  // The ordered search passes over lines it does not expect, so this count is what catches a track
  // line in the text that the document lacks.
  std::size_t trackLines = 0;
  std::size_t fileLines = 0;
};

// Appends one pair's fragments in the order the text prints them. Moving a push_back past another
// fails the ordered search even when every value is right.
void PairFacts(const Json& pair, JsonFacts* facts) {
  // A difference found outranks an incomplete comparison, so a pair with both is worded "differs".
  const char* verdict = pair["differs"].get<bool>()     ? "differs"
                        : !pair["complete"].get<bool>() ? "not compared in full"
                                                        : "same";
  EXPECT_EQ(pair["same"].get<bool>(), std::string(verdict) == "same");
  // The leading newline ties the match to the start of a line. No newline follows, because the
  // text may add to the verdict, as in "same but for the header (--ignore-header)".
  facts->fragments.push_back(Fmt("\ndisk %lld: ", Int(pair["index"])) + verdict);
  const Json& header = pair["header"];
  const std::pair<const char*, const char*> fields[] = {
      {"name_differs", "  name:  "},
      {"reserved_differs", "  header:     reserved bytes 0x11-0x19: "},
      {"media_type_differs", "  media: "},
      {"write_protect_differs", "  protected: "},
      {"size_differs", "  size:  "}};
  // Only the label of a header line is looked for; the values after it are not compared.
  for (const auto& [key, line] : fields) {
    if (header[key].get<bool>()) facts->fragments.push_back(line);
  }
  if (!pair["body_of"].is_null()) {
    const long long body = Int(pair["body_of"]);
    facts->fragments.push_back(
        Fmt("  as disk %lld: its tracks start where disk %lld's do, in both images\n", body, body));
  }
  for (const Json& track : pair["tracks_in_one_only"]) {
    const std::string records =
        track["records"].is_null() ? "not listed" : Fmt("%lld records", Int(track["records"]));
    facts->fragments.push_back(
        Fmt("  track %lld:   only in image %lld (", Int(track["track"]), Int(track["image"])) +
        records + ")\n");
    ++facts->trackLines;
  }
  for (const Json& entry : pair["track_table"]) {
    facts->fragments.push_back(Fmt("  track table: track %lld: %lld vs %lld (absent in both)\n",
                                   Int(entry["track"]), Int(entry["entries"][0]),
                                   Int(entry["entries"][1])));
    // "  track table:" also begins with "  track", so these lines belong in the same count.
    ++facts->trackLines;
  }
  // Records and runs stand in track order; a track has either.
  std::vector<std::pair<long long, std::string>> lines;
  for (const Json& sector : pair["sectors"])
    lines.emplace_back(Int(sector["track"]), SectorLine(sector));
  for (const Json& run : pair["runs"]) lines.emplace_back(Int(run["track"]), RunLine(run));
  // Only the track is compared, and the stable sort keeps the document's order within a track,
  // which the text is expected to follow.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& line : lines) facts->fragments.push_back(line.second);
  facts->trackLines += lines.size();
  // Tracks that share a reason share one line, budget first, so however many tracks it names it
  // adds one to the count. The wording comes from the last matching track.
  for (const char* reason : {"budget", "walk_limit"}) {
    std::vector<long long> tracks;
    std::string text;
    for (const Json& track : pair["not_compared_in_full"]) {
      if (track["reason"] != reason) continue;
      tracks.push_back(Int(track["track"]));
      text = track["text"];
    }
    if (tracks.empty()) continue;
    facts->fragments.push_back(std::string(tracks.size() == 1 ? "  track " : "  tracks ") +
                               TrackRanges(tracks) + ": not compared in full: " + text + "\n");
    ++facts->trackLines;
  }
  const Json& kinds = pair["recognition"];
  if (kinds[0]["kind"] != kinds[1]["kind"]) {
    facts->fragments.push_back("  recognised: " + Text(kinds[0]) + " vs " + Text(kinds[1]) + "\n");
  }
  const Json& systems = pair["file_system"];
  const auto systemText = [](const Json& system) {
    return system.is_null() ? std::string("none") : Text(system);
  };
  // A null file system reads as "none", so a disk with one against a disk without gives a line,
  // and two nulls give nothing.
  if (systemText(systems[0]) != systemText(systems[1])) {
    facts->fragments.push_back("  file system: " + systemText(systems[0]) + " vs " +
                               systemText(systems[1]) + "\n");
  }
  if (!pair["files"].is_null()) {
    // A file system's column is as wide as its longest name, in characters.
    const auto columns = [](const std::string& name) {
      std::size_t n = 0;
      // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: the
      // three bytes EF BD B1 count as one column.
      for (const char c : name) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      return n;
    };
    // Eight columns is the least width. Longer names widen it only when both disks have a file
    // system.
    std::size_t width = 8;
    for (const Json& file : pair["files"]) {
      if (systems[0].is_null() || systems[1].is_null()) break;
      width = std::max(width, columns(file["name"].get<std::string>()));
    }
    for (const Json& file : pair["files"]) {
      std::string head = file["name"].get<std::string>();
      // A.BIN takes 5 of 8 columns, so 3 spaces and the separator follow. The min keeps the
      // unsigned subtraction from wrapping when a name is longer than the width.
      head = "    " + head + std::string(width - std::min(width, columns(head)), ' ') + " ";
      const std::string in = file["in"];
      // Being in one image only outranks a chain that is not whole, and that outranks same or
      // differs. Only these opening words are matched; offsets, sectors and reasons after them are
      // not. With both sides not whole, image 1 is named first.
      std::string word = file["same"].get<bool>() ? "same" : "differs";
      if (in != "both") {
        word = in == "image1" ? "only in image 1" : "only in image 2";
      } else if (!file["not_whole"][0].is_null() || !file["not_whole"][1].is_null()) {
        word = "not whole in image " + std::string(file["not_whole"][0].is_null() ? "2" : "1");
      }
      facts->fragments.push_back(head + word);
      ++facts->fileLines;
    }
  }
  const Json& summary = pair["summary"];
  facts->fragments.push_back(
      summary["counted"].get<bool>()
          ? "  sectors:    " + CountsText(summary) + "\n"
          : "  sectors:    not counted: the disks are the same bytes in both images\n");
}

// Follows the text from top to bottom: the pairs, disks in one image only, disks past 64, bytes
// outside the disks, storage, summary and verdict.
JsonFacts FactsOf(const Json& doc) {
  JsonFacts facts;
  for (const Json& pair : doc["pairs"]) PairFacts(pair, &facts);
  for (const Json& only : doc["disks_in_one_only"]) {
    facts.fragments.push_back(
        Fmt("\ndisk %lld: only in image %lld\n", Int(only["index"]), Int(only["image"])));
  }
  const std::string past = doc["disks_past_64"];
  if (past == "image1" || past == "image2") {
    facts.fragments.push_back(
        Fmt("\nmore than 64 disks: only in image %lld\n", past == "image1" ? 1 : 2));
  } else if (past == "both") {
    facts.fragments.push_back(
        "\nmore than 64 disks: in both images, those after disk 63 not compared\n");
  }
  const Json& whole = doc["whole_file"];
  for (const Json& outside : whole["outside_differing"]) {
    facts.fragments.push_back("\n" + outside["text"].get<std::string>() + "\n");
  }
  if (whole["stored_differently"].get<bool>()) {
    facts.fragments.push_back("\nstored differently: the same records at other places in the file\n");
  }
  const Json& summary = doc["summary"];
  // Optional parts appear only when their count is above zero. One differing pair with one changed
  // sector gives "summary:    1 disk pair, 1 differing; sectors 1280 compared, 1 differing, 0 in
  // one image only".
  std::string line = "summary:    " + Plural(Int(summary["disk_pairs"]), "disk pair") +
                     Fmt(", %lld differing", Int(summary["disk_pairs_differing"]));
  const long long short_ = Int(summary["disk_pairs_not_compared_in_full"]);
  if (short_ > 0) line += Fmt(", %lld not compared in full", short_);
  const long long only = Int(summary["disks_in_one_only"]);
  if (only > 0) line += ", " + Plural(only, "disk") + " in one image only";
  line += "; sectors " + CountsText(summary);
  const long long uncounted = Int(summary["disk_pairs_not_counted"]);
  if (uncounted > 0)
    line += " (" + Plural(uncounted, "disk pair") + " the same bytes, not counted)";
  facts.fragments.push_back(line + "\n");
  // More than 64 disks in both images is not a difference, nor is different storage of the same
  // records.
  const bool differ =
      Int(summary["disk_pairs_differing"]) > 0 || only > 0 || past == "image1" || past == "image2" ||
      !whole["outside_differing"].empty();
  facts.fragments.push_back(doc["same"].get<bool>() ? "the images are the same\n"
                            : differ
                                ? "the images differ\n"
                                : "no difference found, but the images are not compared in full\n");
  // Checks the document against itself: it may say same only if nothing differs and the comparison
  // was complete.
  EXPECT_EQ(doc["same"].get<bool>(), !differ && doc["complete"].get<bool>());
  return facts;
}

// Looks for the newline before each line, so the very first line of the text is never counted.
std::size_t LinesStartingWith(const std::string& text, const std::string& start) {
  std::size_t lines = 0;
  for (std::size_t at = text.find("\n" + start); at != std::string::npos;
       at = text.find("\n" + start, at + 1)) {
    ++lines;
  }
  return lines;
}

}  // namespace

// Rebuilds the text's lines from the document, finds them in order, then compares line counts so
// that extra track or file lines fail too. Both runs must end with the same status.
void ExpectJsonMatchesText(const RunResult& json, const RunResult& text) {
  EXPECT_EQ(json.status, text.status);
  EXPECT_EQ(json.err, "");
  // With exceptions off, bad JSON comes back as a discarded value, and the assertion below stops
  // before any key of it is read.
  const Json doc = Json::parse(json.out, nullptr, false);
  ASSERT_FALSE(doc.is_discarded()) << json.out.substr(0, 2000);
  EXPECT_EQ(doc["format"], 1);
  EXPECT_EQ(doc["program"], "d88diff");
  EXPECT_EQ(doc["same"].get<bool>(), text.status == 0);
  EXPECT_EQ(doc["images"][0]["path"]["text"], "one.d88");
  EXPECT_EQ(doc["images"][1]["path"]["text"], "two.d88");
  const JsonFacts facts = FactsOf(doc);
  ExpectLinesInOrder(text.out, facts.fragments);
  EXPECT_EQ(LinesStartingWith(text.out, "  track"), facts.trackLines);
  // File lines are told apart by their four-space indent; the other lines rebuilt here are
  // indented by two at most.
  EXPECT_EQ(LinesStartingWith(text.out, "    "), facts.fileLines);
}

}  // namespace d88test
