#ifndef TESTS_E2E_D88DIFF_DIFF_JSON_CHECK_H_
#define TESTS_E2E_D88DIFF_DIFF_JSON_CHECK_H_

// The end-to-end tests' checks of d88diff's text and its JSON document.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace d88test {

using Json = nlohmann::json;

// Where each of `lines` stands in `text`, in order; fails at the first
// missing one.
void ExpectLinesInOrder(const std::string& text, const std::vector<std::string>& lines);

// The document of `json` (a run with --json) parses, is format 1 of d88diff,
// ends as the run of `text` (the same images and options without it) ends,
// and says what the text says: every line it stands for, in order, and no
// other record, run or file line.
void ExpectJsonMatchesText(const RunResult& json, const RunResult& text);

}  // namespace d88test

#endif  // TESTS_E2E_D88DIFF_DIFF_JSON_CHECK_H_
