/*
 * Describes the --table option and rejects an empty value.
 */
#include "usertext/table_option.h"

OptionForm TableOption(int id) { return {id, '\0', "table", "a file"}; }

// `value` must not be null.
std::string TableValueProblem(const char* value) {
  return *value == '\0' ? "--table needs a file" : std::string();
}
