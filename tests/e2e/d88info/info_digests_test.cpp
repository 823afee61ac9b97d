// The built d88info's digests and JSON document, checked by Python's zlib,
// hashlib and json: the digests of each disk's stored bytes and payload, and of
// the files d88cut actually wrote, on the sample image, a damaged Disk A, two
// disks that differ only in their headers and a track that starts inside
// another's records.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/hostile_images.h"
#include "tests/e2e/d88info/info_e2e_support.h"

namespace d88test {
namespace {

// The checks run python3, a host program that a test under wine cannot start.
#ifdef _WIN32
#define SKIP_WITHOUT_HOST_PYTHON() GTEST_SKIP() << "python3 cannot be started from under wine"
#else
#define SKIP_WITHOUT_HOST_PYTHON() (void)0
#endif

// Reads d88info's JSON document and the image, recomputes every digest the
// document gives and prints one line per digest set in document order: the
// stored bytes and payload of each disk, then its cut rows that write bytes.
// The stored bytes are the image's from the disk's offset; a payload is
// compared with payload-INDEX.bin when the test wrote one; a cut row with the
// file d88cut wrote under its name in the same directory; each disk's track
// table with the header's. Problems go to standard error and make the status
// 1.
const char kChecker[] = R"PY(
import hashlib, json, os, struct, sys, zlib

report = json.load(open(sys.argv[1], encoding="ascii"))
image = open(sys.argv[2], "rb").read()
folder = sys.argv[3]
problems = []

def digests(data):
    return ("%08x" % zlib.crc32(data), hashlib.md5(data).hexdigest(),
            hashlib.sha1(data).hexdigest())

def check(what, got, data):
    want = digests(data)
    have = (got["crc32"], got["md5"], got["sha1"])
    if have != want:
        problems.append("%s: %s, expected %s" % (what, have, want))
    print("  crc32 %s  md5 %s  sha1 %s" % have)

assert report["format"] == 1
for disk in report["disks"]:
    index = disk["index"]
    table = list(struct.unpack_from("<164I", image, disk["offset"] + 0x20))
    if disk["track_table"] != table:
        problems.append("disk %d: track table %s" % (index, disk["track_table"][:4]))
    stored = disk["stored"]
    data = image[stored["offset"]:stored["offset"] + stored["bytes_wanted"]]
    if stored["bytes"] != len(data) or stored["clipped"] != (len(data) < stored["bytes_wanted"]):
        problems.append("disk %d: stored bytes %d" % (index, stored["bytes"]))
    check("disk %d stored" % index, stored, data)
    payload = disk["payload"]
    expected = os.path.join(folder, "payload-%d.bin" % index)
    if os.path.exists(expected):
        data = open(expected, "rb").read()
        if payload["bytes"] != len(data):
            problems.append("disk %d: payload bytes %d, expected %d" % (index, payload["bytes"], len(data)))
        check("disk %d payload" % index, payload, data)
    else:
        print("  crc32 %s  md5 %s  sha1 %s" % (payload["crc32"], payload["md5"], payload["sha1"]))
    for row in disk["cut_rows"]:
        path = os.path.join(folder, row["name"])
        if row["bytes_written"] == 0:
            if os.path.exists(path) or row["sha1"] is not None:
                problems.append("%s: nothing written, yet a file or digest" % row["name"])
            continue
        data = open(path, "rb").read()
        if row["bytes_written"] != len(data):
            problems.append("%s: %d bytes, d88cut wrote %d" % (row["name"], row["bytes_written"], len(data)))
        check(row["name"], row, data)
for problem in problems:
    print(problem, file=sys.stderr)
sys.exit(1 if problems else 0)
)PY";

// The payload as the builder laid it out: every record's data, tracks in
// order, records in stored order (for disks whose walks all end by count).
Bytes Payload(const Disk& disk) {
  Bytes payload;
  for (const auto& [track, records] : disk.tracks) {
    for (const SectorRecord& record : records.records) {
      payload.insert(payload.end(), record.data.begin(), record.data.end());
    }
  }
  return payload;
}

// The digest sets of the plain listing, in order.
std::vector<std::string> DigestLines(const std::string& listing) {
  std::vector<std::string> lines;
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), DigestsPattern());
       it != std::sregex_iterator(); ++it) {
    lines.push_back(it->str());
  }
  return lines;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs d88info (plain and --json) and d88cut on `disks` in one directory and
// has Python check every digest; returns the digest sets as Python printed
// them, after checking that the plain listing shows the same ones.
std::vector<std::string> CheckDigests(const std::vector<Disk>& disks) {
  TempDir dir;
  const Bytes image = BuildImage(disks);
  for (std::size_t i = 0; i < disks.size(); ++i) {
    WriteFile(dir.File("payload-" + std::to_string(i) + ".bin"), Payload(disks[i]));
  }
  const RunResult json = RunInfo(dir, image, {"--json"});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(json.err, "");
  const RunResult cut = RunProgram(D88CUT_PATH, {"image.d88"}, {dir.path()});
  EXPECT_EQ(cut.status, 0);
  WriteFile(dir.File("report.json"), Bytes(json.out.begin(), json.out.end()));
  WriteFile(dir.File("check.py"), Bytes(std::begin(kChecker), std::end(kChecker) - 1));
  const RunResult check = RunProgram(
      PYTHON3_PATH, {dir.File("check.py"), dir.File("report.json"), dir.File("image.d88"),
                     dir.path()});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.err, "");
  const RunResult plain = RunInfo(dir, image);
  EXPECT_EQ(DigestLines(plain.out), Lines(check.out));
  return Lines(check.out);
}

// Runs `script` on `document` (saved as report.json in `dir`); it prints
// "ok" when every assertion holds.
void ExpectPythonSaysOk(const TempDir& dir, const std::string& document, const char* script) {
  WriteFile(dir.File("report.json"), Bytes(document.begin(), document.end()));
  WriteFile(dir.File("check.py"), Bytes(script, script + std::strlen(script)));
  const RunResult check =
      RunProgram(PYTHON3_PATH, {dir.File("check.py"), dir.File("report.json")});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out, "ok\n");
}

TEST(InfoDigests, SampleImageMatchesPythonAndTheCutFiles) {
  SKIP_WITHOUT_HOST_PYTHON();
  const std::vector<std::string> sets = CheckDigests({MakeDiskA(1), MakeDiskB(2)});
  // Disk A: stored, payload, five rows; Disk B: stored, payload.
  EXPECT_EQ(sets.size(), 9u);
}

TEST(InfoDigests, ShortCutHashesTheBytesD88cutWrites) {
  SKIP_WITHOUT_HOST_PYTHON();
  Disk disk = DamagedDiskA();
  disk.tracks.at(69).records[2].status = 0xB0;  // marked, still hashed as stored
  const std::vector<std::string> sets = CheckDigests({disk});
  EXPECT_EQ(sets.size(), 2u + 4u);
}

// Images of one disk often differ in the header alone: the payload says the
// data is the same where the stored bytes differ.
TEST(InfoDigests, DisksDifferingOnlyInTheHeaderShareThePayload) {
  SKIP_WITHOUT_HOST_PYTHON();
  Disk first = MakeDiskB(5);
  first.name = {'O', 'N', 'E'};
  Disk second = first;
  second.name = {'T', 'W', 'O'};
  second.writeProtect = 0x10;
  const std::vector<std::string> sets = CheckDigests({first, second});
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_NE(sets[0], sets[2]);  // stored
  EXPECT_EQ(sets[1], sets[3]);  // payload
}

// Copies of one disk are hashed once: a copy takes the digests of the same
// bytes, while a disk that differs in one data byte, away from its ends,
// gets its own.
TEST(InfoDigests, CopiesOfADiskShareDigestsAndOneByteApartDoesNot) {
  SKIP_WITHOUT_HOST_PYTHON();
  const Disk disk = MakeDiskA(8);
  Disk apart = disk;
  FindRecord(apart, 40, 7)->data[1] ^= 0x5A;
  const std::vector<std::string> sets = CheckDigests({disk, disk, apart});
  ASSERT_EQ(sets.size(), 3u * 7u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(sets[i], sets[7 + i]) << i;
  EXPECT_NE(sets[0], sets[14]);  // stored
  EXPECT_NE(sets[1], sets[15]);  // payload
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(sets[i], sets[14 + i]) << i;  // the cut rows
}

// A track that starts inside another's run walks records an earlier walk
// took: the payload holds each record once, so it is still every data area
// of the disk once, as Python hashes them.
TEST(InfoDigests, RecordsReachedFromTwoTrackStartsCountOnceInThePayload) {
  SKIP_WITHOUT_HOST_PYTHON();
  Disk disk = MakeDiskB(7);
  // Track 80, absent otherwise, starts at track 78 R 9: its walk takes the
  // last 8 records of track 78 and the first 8 of track 79.
  constexpr std::int32_t kTrackBytes = kSectorsPerSide * (kRecordHeaderSize + kSectorSize);
  disk.trackOffsetOverride[80] =
      kHeaderSize + 78 * kTrackBytes + 8 * (kRecordHeaderSize + kSectorSize);
  EXPECT_EQ(CheckDigests({disk}).size(), 2u);
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk));
  EXPECT_NE(WithoutDigests(r.out).find("  tracks:     81 present\n"), std::string::npos) << r.out;
}

// A size field beyond the end of the file: the stored digests are of the
// bytes the file holds, and the listing says so.
TEST(InfoDigests, StoredBytesAreClippedAtTheEndOfTheFile) {
  SKIP_WITHOUT_HOST_PYTHON();
  Disk disk = MakeDiskB(3);
  const std::size_t real = BuildDisk(disk).size();
  disk.sizeOverride = static_cast<std::int32_t>(real + 1000);
  EXPECT_EQ(CheckDigests({disk}).size(), 2u);
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk));
  EXPECT_NE(WithoutDigests(r.out).find("  stored:     " + std::to_string(real) + " of " +
                                       std::to_string(real + 1000) +
                                       " bytes, the file ends first  <digests>\n"),
            std::string::npos)
      << r.out;
}

// The document parses whatever a disk name holds: the text escaped as in the
// listing, the bytes exactly in hex; a long track gives its first 64 records
// and counts the rest.
TEST(InfoJson, ArbitraryNameBytesAndLongTracksGiveValidJson) {
  SKIP_WITHOUT_HOST_PYTHON();
  Disk disk;
  disk.name = {0x1B, '[', '2', 'J', '"', '\\', 0x80, 0xFF, 0x7F, 'A', 0x01, 0xE3, 0x81, 0x82,
               0x0A, 0x09};
  disk.trackOffsetOverride[163] = -16;  // shown as stored, 0xFFFFFFF0
  Track& track = disk.tracks[0];
  track.records.resize(100);
  for (std::size_t i = 0; i < track.records.size(); ++i) {
    SectorRecord& s = track.records[i];
    s.r = static_cast<std::uint8_t>(i + 1);
    s.count = 100;
    s.status = i == 70 ? 0xB0 : 0;
    s.data = SectorPattern(9, 0, static_cast<int>(i + 1), kSectorSize);
  }
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildDisk(disk), {"--json", "-t"});
  ASSERT_EQ(r.status, 0);
  const char* const script = R"PY(
import json, sys
report = json.load(open(sys.argv[1], encoding="ascii"))
disk = report["disks"][0]
name = bytes([0x1B, 0x5B, 0x32, 0x4A, 0x22, 0x5C, 0x80, 0xFF, 0x7F, 0x41, 0x01, 0xE3, 0x81, 0x82, 0x0A, 0x09])
assert bytes.fromhex(disk["name"]["hex"]) == name, disk["name"]
# The valid UTF-8 character (E3 81 82) as itself, every other byte as before.
assert disk["name"]["text"] == r'\x1B[2J\"\\\x80\xFF\x7FA\x01' + '\u3042' + r'\x0A\x09', disk["name"]["text"]
assert disk["name_field_hex"] == name.hex() + "00", disk["name_field_hex"]
track = disk["tracks"][0]
assert track["record_count"] == 100 and len(track["records"]) == 64, track["record_count"]
assert track["records_not_listed"] == 36
assert track["records"][63]["r"] == 64 and track["walk_end"] == "count"
assert disk["marked"] == {"records": 1, "by_meaning": [{"meaning": "data CRC error (0xB0)", "records": 1}]}
assert disk["payload"]["records"] == 100 and disk["payload"]["bytes"] == 25600
assert disk["stored"]["offset"] == 0 and isinstance(disk["size"], int)
assert disk["track_table"][163] == 0xFFFFFFF0 and disk["track_table"][0] == 688
print("ok")
)PY";
  ExpectPythonSaysOk(dir, r.out, script);
}

// Reads a name's text back: \\, \" and \xNN escapes, other characters as
// they stand; false on anything else.
bool DecodeText(const std::string& text, Bytes* bytes) {
  bytes->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes->push_back(static_cast<std::uint8_t>(text[i]));
    } else if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
      bytes->push_back(static_cast<std::uint8_t>(text[++i]));
    } else if (i + 3 < text.size() && text[i + 1] == 'x') {
      bytes->push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Names that an escape-only-what-is-unprintable text would show alike, and
// names in UTF-8, valid or not: each text, in the listing and in the JSON
// document, reads back as exactly its name's bytes, and shows every valid
// UTF-8 character but the C1 controls as itself.
TEST(InfoSummary, NameTextsReadBackAsExactlyTheBytes) {
  const Bytes names[] = {
      {0x01, '"'},
      {'\\', 'x', '0', '1', '"'},   // the text of the name above, as bytes
      {0x95, 0x5C, 0x8E, 0xA6},     // Shift_JIS with 0x5C as a second byte
      {0x95, '\\', 'x', '5', 'C', 0x8E, 0xA6},
      {'\\', 'x', '4', '1'},
      {'A'},
      {'"', '"', '\\'},
      // ゲーム and, cut at the field's 16 bytes, ゲームディ plus the first byte of ス.
      {0xE3, 0x82, 0xB2, 0xE3, 0x83, 0xBC, 0xE3, 0x83, 0xA0},
      {0xE3, 0x82, 0xB2, 0xE3, 0x83, 0xBC, 0xE3, 0x83, 0xA0, 0xE3, 0x83, 0x87, 0xE3, 0x82,
       0xA3, 0xE3},
      {'d', 'i', 's', 'k', 0xF0, 0x9F, 0x8E, 0xAE, ' ', 'c', 'a', 'f', 0xC3, 0xA9},  // disk🎮 café
      {'C', 'S', 'I', 0xC2, 0x9B, '2', 'J'},  // U+009B, a C1 control
      // Not UTF-8: overlong forms, a surrogate, above U+10FFFF, a lone continuation.
      {0xC0, 0xAF, 0xE0, 0x80, 0xAF, 0xED, 0xA0, 0x80, 0xF4, 0x90, 0x80, 0x80, 0x80},
  };
  std::vector<Disk> disks;
  for (const Bytes& name : names) {
    Disk disk;
    disk.name = name;
    disks.push_back(disk);
  }
  TempDir dir;
  const RunResult r = RunInfo(dir, BuildImage(disks));
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> texts;
  const std::string head = "\n  name:       \"";
  for (std::size_t at = 0; (at = r.out.find(head, at)) != std::string::npos;) {
    at += head.size();
    const std::size_t end = r.out.find('\n', at);
    ASSERT_EQ(r.out[end - 1], '"');
    texts.push_back(r.out.substr(at, end - 1 - at));
  }
  ASSERT_EQ(texts.size(), std::size(names));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i]);
    Bytes decoded;
    ASSERT_TRUE(DecodeText(texts[i], &decoded));
    EXPECT_EQ(decoded, names[i]);
  }
  EXPECT_EQ(texts[0], "\\x01\\\"");
  EXPECT_EQ(texts[2], "\\x95\\\\\\x8E\\xA6");
  EXPECT_EQ(texts[7], "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0");
  EXPECT_EQ(texts[8], "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x83\x87\xE3\x82\xA3\\xE3");
  EXPECT_EQ(texts[9], "disk\xF0\x9F\x8E\xAE caf\xC3\xA9");
  EXPECT_EQ(texts[10], "CSI\\xC2\\x9B2J");
  EXPECT_EQ(texts[11], "\\xC0\\xAF\\xE0\\x80\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80\\x80");

  SKIP_WITHOUT_HOST_PYTHON();
  const RunResult json = RunInfo(dir, BuildImage(disks), {"--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const char* const script = R"PY(
import json, sys
def decode(text):
    out, i = bytearray(), 0
    while i < len(text):
        if text[i] != "\\":
            out += text[i].encode("utf-8"); i += 1
        elif text[i + 1] in "\\\"":
            out.append(ord(text[i + 1])); i += 2
        else:
            assert text[i + 1] == "x", text
            out.append(int(text[i + 2:i + 4], 16)); i += 4
    return bytes(out)
disks = json.load(open(sys.argv[1], encoding="ascii"))["disks"]
assert len(disks) == 12
for disk in disks:
    name = disk["name"]
    assert decode(name["text"]) == bytes.fromhex(name["hex"]), name
assert len({disk["name"]["text"] for disk in disks}) == 12
assert disks[7]["name"]["text"] == "\u30b2\u30fc\u30e0", disks[7]["name"]
print("ok")
)PY";
  ExpectPythonSaysOk(dir, json.out, script);
}

// A disk whose tracks start where an earlier one's do has that disk's
// tracks, payload and cut rows in the document too, digests included.
TEST(InfoJson, DisksSharingTheirTracksShareTheirFindings) {
  SKIP_WITHOUT_HOST_PYTHON();
  TempDir dir;
  const RunResult r = RunInfo(dir, MakeSharedTracksImage(MakeDiskA(6)), {"--json", "-t"});
  ASSERT_EQ(r.status, 0) << r.err;
  const char* const script = R"PY(
import json, sys
first, back, second = json.load(open(sys.argv[1], encoding="ascii"))["disks"]
assert (first["name"]["text"], second["name"]["text"]) == ("FIRST", "SECOND")
assert second["write_protect"]["on"] and not first["write_protect"]["on"]
assert first["stored"]["sha1"] != second["stored"]["sha1"]
for key in ("tracks_present", "payload", "marked", "recognition", "cut_rows",
            "usual_size_code", "usual_density", "tracks"):
    assert first[key] == second[key], key
assert len(first["tracks"]) == 80 and first["recognition"]["kind"] == "disk_a"
assert all(row["sha1"] for row in second["cut_rows"]) and second["payload"]["sha1"]
assert back["tracks"] == [] and back["tracks_present"] == 0
print("ok")
)PY";
  ExpectPythonSaysOk(dir, r.out, script);
}

}  // namespace
}  // namespace d88test
