#ifndef REPORT_N88_LISTING_H_
#define REPORT_N88_LISTING_H_

// A disk's N88-BASIC file system as the listings say it, in text and in
// JSON, so that every tool that lists one uses the same words and keys.

#include <string>

#include "n88/file_system.h"
#include "report/json_bytes.h"

// "N88-BASIC 2D".
std::string N88KindText(const N88FileSystem& fs);

// What the file system says of a file: its attribute words, then its chain,
// "machine-code; 3 clusters from 9", and "; its chain is not whole" when
// it is not.
std::string N88FileWords(const N88File& file);

// The file system's object: kind, media, deletedEntries and notes (every
// fault's words).
Json N88FileSystemJson(const N88FileSystem& fs);

// The file system's keys of a file of `fs`: nameBytes (its 9 bytes in
// hex), attribute, attributes (the words), startCluster, clusters, whole,
// and whyNotWhole (null, or the words of the fault that breaks it).
void AddN88FileFields(const N88FileSystem& fs, const N88File& file, Json* out);

#endif  // REPORT_N88_LISTING_H_
