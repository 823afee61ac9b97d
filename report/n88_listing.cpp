/*
 * Puts an N88-BASIC file system and its files into words for a text listing and into fields for
 * JSON. Both forms take a file's attribute words from N88AttributeWords; the JSON adds the name's
 * bytes in hex and the reason a file is not whole.
 */
#include "report/n88_listing.h"

#include <utility>

#include "n88/attribute.h"
#include "n88/fault_text.h"
#include "usertext/hex_digits.h"

std::string N88KindText(const N88FileSystem& fs) {
  return std::string("N88-BASIC ") + fs.layout->geometry->name;
}

std::string N88FileWords(const N88File& file) {
  std::string words;
  for (const std::string& word : N88AttributeWords(file.attribute)) {
    words += (words.empty() ? "" : ", ") + word;
  }
  words += "; " + std::to_string(file.ClusterCount()) +
           (file.ClusterCount() == 1 ? " cluster from " : " clusters from ") +
           std::to_string(file.startCluster);
  if (!file.whole) words += "; its chain is not whole";
  return words;
}

Json N88FileSystemJson(const N88FileSystem& fs) {
  // Made an array at once, since a default Json is null: a file system without faults gives [].
  Json notes = Json::array();
  for (const N88Fault& fault : fs.faults) notes.push_back(N88FaultText(fault, fs));
  return Json{{"kind", "N88-BASIC"},
              {"media", fs.layout->geometry->name},
              {"deletedEntries", fs.deletedEntries},
              {"notes", std::move(notes)}};
}

// Adds to the object the caller began. whyNotWhole is null for a whole file, so the key is there
// either way.
void AddN88FileFields(const N88FileSystem& fs, const N88File& file, Json* out) {
  Json words = Json::array();
  for (const std::string& word : N88AttributeWords(file.attribute)) words.push_back(word);
  (*out)["nameBytes"] = HexDigits(file.name, sizeof file.name);
  (*out)["attribute"] = file.attribute;
  (*out)["attributes"] = std::move(words);
  (*out)["startCluster"] = file.startCluster;
  (*out)["clusters"] = file.ClusterCount();
  (*out)["whole"] = file.whole;
  (*out)["whyNotWhole"] = file.whole ? Json() : Json(N88WhyNotWhole(fs, file));
}
