#include "given_files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "d88/user_path.h"
#include "diskfiles/plain_name.h"
#include "output/folder_file.h"

namespace fs = std::filesystem;

namespace {

bool SameLettersInAnyCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // ASCII letters alone are folded: 'A' is 65 and 'a' is 97, 32 apart.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool EndsInAnyCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         SameLettersInAnyCase(text.substr(text.size() - end.size()), end);
}

// `found` is the file `name` as a download or an editor may have named it:
// in other letter case, with an extension ("PROG2.bin") or a copy's number
// ("PROG2 (1)"). An image beside the files ("POCO.d88") is none of them.
bool NamedLike(const std::string& found, const std::string& name) {
  if (found == name || found.size() < name.size() ||
      !SameLettersInAnyCase(found.substr(0, name.size()), name)) {
    return false;
  }
  const std::string rest = found.substr(name.size());
  if (rest.empty()) return true;
  if (EndsInAnyCase(found, ".d88") || EndsInAnyCase(found, ".d88patch")) return false;
  return rest[0] == '.' || rest.compare(0, 2, " (") == 0;
}

// A name in `directory` that is `name` as NamedLike has it, or empty; a
// name of another of the disk's files ("GAME.DAT" beside "GAME") is that
// file. A directory that cannot be listed has none that can be told.
std::string NameLike(const fs::path& directory, const std::string& name, const DiskFiles& files) {
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string found = it->path().filename().u8string();
    if (NamedLike(found, name) && files.Named(found) == nullptr) return found;
  }
  return std::string();
}

}  // namespace

GivenFiles ReadGivenFiles(const char* directory, const DiskFiles& files) {
  GivenFiles given;
  const fs::path folder = UserPath(directory != nullptr ? directory : ".");
  std::error_code ec;
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (folderStatus.type() == fs::file_type::not_found) {
    given.problem = GivenProblem::kNoDirectory;
    return given;
  }
  if (!ec && !fs::is_directory(folderStatus)) {
    given.problem = GivenProblem::kNotDirectory;
    return given;
  }
  for (const DiskFile& known : files.files) {
    const DiskFile* row = &known;
    // A name read from a disk is looked for only where it names a file here.
    if (!WhyNotPlainName(row->name).empty()) continue;
    const std::string shown = FilePath(directory, row->name);
    const fs::path path = UserPath(shown.c_str());
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
      const std::string other = NameLike(folder, row->name, files);
      if (other.empty()) continue;
      given.problem = GivenProblem::kMisnamed;
      given.misnamed = other;
      given.misnamedRow = row;
      return given;
    }
    // Two of the disk's names that differ in case alone are one file where
    // names ignore case: it cannot be put back as both. (Names alike in
    // every byte are the disk's fault, which the put says.)
    for (std::size_t k = 0; k < given.shownPaths.size(); ++k) {
      const std::string& earlier = given.files[k].row->name;
      std::error_code same;
      if (earlier != row->name && SameLettersInAnyCase(earlier, row->name) &&
          fs::equivalent(UserPath(given.shownPaths[k].c_str()), path, same)) {
        given.problem = GivenProblem::kOneFileForTwo;
        given.failedPath = shown;
        given.samePath = given.shownPaths[k];
        return given;
      }
    }
    int error = ec ? ec.value() : 0;
    if (error == 0 && fs::is_directory(status)) error = EISDIR;
    GivenFile file;
    file.row = row;
    if (error == 0) error = ReadUpTo(path, static_cast<std::size_t>(row->size) + 1, &file.bytes);
    if (error != 0) {
      given.problem = GivenProblem::kCannotRead;
      given.failedPath = shown;
      given.error = error;
      return given;
    }
    std::int64_t size = static_cast<std::int64_t>(file.bytes.size());
    if (fs::is_regular_file(status)) {
      const std::uintmax_t stated = fs::file_size(path, ec);
      if (!ec) size = static_cast<std::int64_t>(stated);
    }
    given.files.push_back(std::move(file));
    given.sizes.push_back(size);
    given.shownPaths.push_back(shown);
  }
  return given;
}
