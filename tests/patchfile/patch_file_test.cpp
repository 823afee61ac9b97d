// The patch's document: what PatchText writes reads back the same, and a
// document that is not as format 1 says is refused with the reason.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "patchfile/file_patch.h"
#include "gamedisk/game_table.h"
#include "patchfile/patch_json.h"

namespace {

using Json = nlohmann::json;

// Only the digit counts matter here, 8 for a crc32 and 40 for a sha1: ReadPatchText is given no
// file bytes to check a digest against.
const char kCrc[] = "0123abcd";
const char kSha[] = "0123456789abcdef0123456789abcdef01234567";

// A patch of two files, the second given first in the document's list.
Patch SamplePatch() {
  Patch patch;
  FilePatch prog2;
  // The row points into GameDiskA()'s own table and is later compared by address, so every call
  // must give the same table.
  prog2.row = &GameDiskA().files[1];
  prog2.size = 12288;
  prog2.before = {kCrc, kSha};
  prog2.after = {"ffffffff", std::string(40, 'e')};
  // The first run covers offsets 0 and 1 and ends at 2; the second is the last byte of the 12288.
  // The refusal cases lean on this: one more byte in run 2 passes the end, and moving it to offset
  // 1 lands inside run 1.
  prog2.runs = {{0, {0x00, 0xFF}}, {12287, {0x7F}}};
  FilePatch poco;
  poco.row = &GameDiskA().files[4];
  poco.size = 34816;
  poco.before = {"00000000", std::string(40, '0')};
  poco.after = {kCrc, kSha};
  poco.runs = {{100, {1, 2, 3}}};
  patch.files = {prog2, poco};
  return patch;
}

TEST(PatchText, ReadsBackWhatItWrites) {
  const Patch patch = SamplePatch();
  const std::string text = PatchText(patch);
  EXPECT_EQ(text.back(), '\n');
  Patch read;
  std::string problem;
  ASSERT_TRUE(ReadPatchText(text, GameDiskA(), &read, &problem)) << problem;
  // Stops the test here on a wrong count, since the loop below indexes both lists by position.
  ASSERT_EQ(read.files.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const FilePatch& want = patch.files[i];
    const FilePatch& got = read.files[i];
    // Equal addresses mean the reader found the name in the table and kept that very row, not a
    // copy of it.
    EXPECT_EQ(got.row, want.row);
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.before, want.before);
    EXPECT_EQ(got.after, want.after);
    ASSERT_EQ(got.runs.size(), want.runs.size());
    for (std::size_t k = 0; k < want.runs.size(); ++k) {
      EXPECT_EQ(got.runs[k].offset, want.runs[k].offset);
      EXPECT_EQ(got.runs[k].bytes, want.runs[k].bytes);
    }
  }
  // Parsed apart from ReadPatchText, because a mistake that writer and reader share would still
  // pass the round trip. Bytes 0x00 and 0xFF must give "00ff": two lower-case digits each, the
  // leading zeros kept.
  const Json document = Json::parse(text);
  EXPECT_EQ(document["format"], 1);
  EXPECT_EQ(document["files"][0]["runs"][0]["bytes"], "00ff");

  // Upper-case hex is read too, and the files come back in table order.
  Json reordered = document;
  std::swap(reordered["files"][0], reordered["files"][1]);
  // After the swap index 0 is POCO, whose crc32 was "00000000". It must come back as files[1] and
  // in lower case. As `read` still holds the first result, this also shows that a second read
  // replaces the old files.
  reordered["files"][0]["before"]["crc32"] = "0123ABCD";
  ASSERT_TRUE(ReadPatchText(reordered.dump(), GameDiskA(), &read, &problem)) << problem;
  EXPECT_EQ(read.files[0].row, &GameDiskA().files[1]);
  EXPECT_EQ(read.files[1].before.crc32, kCrc);
}

struct BadDocument {
  std::function<void(Json&)> change;
  const char* problem;
};

TEST(PatchText, RefusesWhatFormatOneDoesNotSay) {
  const Json good = Json::parse(PatchText(SamplePatch()));
  // Each change breaks one thing in a good document. JSON indexes count from 0 but the messages
  // count files and runs from 1, so ["runs"][1] is "run 2". There, two bytes at 12287 would end at
  // 12289, past 12288.
  const BadDocument cases[] = {
      {[](Json& d) { d = Json::array(); }, "not a patch: the document is no object"},
      {[](Json& d) { d.erase("format"); }, "not a patch: no \"format\" number"},
      {[](Json& d) { d["format"] = 2; }, "format 2 is not known: this d88patch reads format 1"},
      {[](Json& d) { d["format"] = "1"; },
       "format \"1\" is not known: this d88patch reads format 1"},
      {[](Json& d) { d["format"] = 1.5; }, "format 1.5 is not known: this d88patch reads format 1"},
      {[](Json& d) { d["files"] = Json::object(); }, "no \"files\" list"},
      {[](Json& d) { d["files"][0] = 7; }, "file 1 is not an object"},
      {[](Json& d) { d["files"][0]["name"] = "prog2"; },
       "file 1: \"prog2\" is none of PROG1, PROG2, NORMAL, SASURAI, POCO"},
      {[](Json& d) { d["files"][1]["name"] = "PROG2"; }, "PROG2 is given twice"},
      {[](Json& d) { d["files"][0]["size"] = 0; }, "PROG2: \"size\" is not a whole number from 1"},
      {[](Json& d) { d["files"][0]["size"] = 4294967296.0; },
       "PROG2: \"size\" is not a whole number from 1"},
      {[](Json& d) { d["files"][0].erase("after"); }, "PROG2: no \"after\" digests"},
      {[](Json& d) { d["files"][0]["before"]["crc32"] = "0123abc"; },
       "PROG2: \"before\" \"crc32\" is not 8 hex digits: \"0123abc\""},
      {[](Json& d) { d["files"][0]["after"]["sha1"] = std::string(40, 'g'); },
       "PROG2: \"after\" \"sha1\" is not 40 hex digits: \"gggggggggggggggggggggggggggggggggggg..."},
      {[](Json& d) { d["files"][0]["before"].erase("sha1"); },
       "PROG2: \"before\" has no \"sha1\" text"},
      {[](Json& d) { d["files"][0].erase("runs"); }, "PROG2: no \"runs\" list"},
      {[](Json& d) { d["files"][0]["runs"][1]["offset"] = -1; },
       "PROG2: run 2: \"offset\" is not a whole number from 0"},
      {[](Json& d) { d["files"][0]["runs"][0]["bytes"] = "abc"; },
       "PROG2: run 1: \"bytes\" is not a text of hex digit pairs"},
      {[](Json& d) { d["files"][0]["runs"][0]["bytes"] = ""; },
       "PROG2: run 1: \"bytes\" is not a text of hex digit pairs"},
      {[](Json& d) { d["files"][0]["runs"][1]["bytes"] = "0102"; },
       "PROG2: run 2, 2 bytes at offset 12287, ends past the file's 12288 bytes"},
      {[](Json& d) { d["files"][0]["runs"][1]["offset"] = 1; },
       "PROG2: run 2 at offset 1 starts before the run before it ends, at 2"},
  };
  for (const BadDocument& bad : cases) {
    SCOPED_TRACE(bad.problem);
    // A fresh copy for each case, so that one case's damage never reaches the next.
    Json document = good;
    bad.change(document);
    Patch read;
    std::string problem;
    EXPECT_FALSE(ReadPatchText(document.dump(), GameDiskA(), &read, &problem));
    EXPECT_EQ(problem, bad.problem);
    // Holds even where an earlier file was good, as when the second entry repeats PROG2: a refused
    // document yields no files at all.
    EXPECT_TRUE(read.files.empty());
  }
  {
    // An empty array is still a list, so it gets past the "files" check and is refused for its
    // lack of entries.
    Json document = good;
    document["files"] = Json::array();
    Patch read;
    std::string problem;
    EXPECT_FALSE(ReadPatchText(document.dump(), GameDiskA(), &read, &problem));
    EXPECT_EQ(problem, "names no file");
  }
  // Texts that are no document of format 1 as a whole: a NUL byte after a
  // whole document (a parse would stop there and take the document), nesting
  // deeper than the format's, refused before the parse builds it.
  const std::string whole = good.dump();
  // Held as std::string because a C string would end at the NUL. The outer object counts as level
  // 1, so eight inner lists reach level 9 and are refused, while seven reach 8 and are read. The
  // row of 1048576 open brackets is also unfinished JSON, yet the nesting must be what is
  // reported.
  const std::pair<std::string, std::string> texts[] = {
      {"{\"format\": 1, \"files\": [", "not a JSON document"},
      {whole + std::string(1, '\0') + "]", "not a JSON document: a NUL byte at offset " +
                                               std::to_string(whole.size())},
      {std::string(2, '\0'), "not a JSON document: a NUL byte at offset 0"},
      {std::string(1 << 20, '['), "not a patch: lists and objects nested deeper than 8"},
      {"{\"format\": 1, \"x\": [[[[[[[[1]]]]]]]], \"files\": []}",
       "not a patch: lists and objects nested deeper than 8"},
      // Eight levels are read; what is wrong then is said.
      {"{\"format\": 1, \"x\": [[[[[[[1]]]]]]], \"files\": []}", "names no file"},
  };
  for (const auto& [text, problem] : texts) {
    // Traces the expected message, not the text, which may hold a NUL byte or a million brackets.
    SCOPED_TRACE(problem);
    Patch read;
    std::string said;
    EXPECT_FALSE(ReadPatchText(text, GameDiskA(), &read, &said));
    EXPECT_EQ(said, problem);
  }
}

}  // namespace
