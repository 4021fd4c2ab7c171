// The maintenance batches. Each takes its list of files before it writes anything and reports
// a failed file through the Host, then goes on with the next one.
#include "core/maintenance_batches.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "core/atomic_file.h"
#include "core/defaults.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/ini_file.h"
#include "core/project_io.h"
#include "core/replacement_question.h"
#include "core/text.h"

namespace sonarik {
namespace fs = std::filesystem;
namespace {

// The root and its direct subfolders, sorted, so a run always takes the same order.
std::vector<fs::path> batch_folders(const std::string& root) {
  std::vector<fs::path> folders;
  std::error_code error;
  if (root.empty() || !fs::is_directory(root, error)) return folders;
  folders.emplace_back(root);
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_directory(kindError)) folders.push_back(it->path());
  }
  std::sort(folders.begin() + 1, folders.end());
  return folders;
}

// The regular files of `folder` whose extension `wanted` accepts, sorted. Taken as a list before
// anything is written, so files a batch creates or renames are not visited again.
template <typename Wanted>
std::vector<fs::path> files_in(const fs::path& folder, Wanted wanted) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (it->is_regular_file(kindError) && wanted(it->path().extension().string()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool is_project_file(const std::string& extension) {
  return iequals(extension, std::string(".") + kProjectExtension);
}
bool is_sound_file(const std::string& extension) {
  return iequals(extension, ".wav");
}

// Runs `job` on every batch folder with the hourglass shown; returns the sum of its counts.
template <typename FolderJob>
int for_each_batch_folder(Session& session, const std::string& root, FolderJob job) {
  session.host.set_busy(true);
  int done = 0;
  for (const fs::path& folder : batch_folders(root)) done += job(folder);
  session.host.set_busy(false);
  return done;
}

Project startup_project() {
  Project project;
  apply_startup_values(project);
  apply_new_project_values(project);
  return project;
}

// The module's card reader cannot show umlauts in file names; they are spelled out.
struct UmlautSpelling {
  std::string_view cp1252;
  std::string_view utf8;
  std::string_view plain;
};
constexpr UmlautSpelling kUmlauts[] = {{"\xE4", "\xC3\xA4", "ae"},
                                       {"\xF6", "\xC3\xB6", "oe"},
                                       {"\xFC", "\xC3\xBC", "ue"},
                                       {"\xDF", "\xC3\x9F", "ss"}};

std::string spelled_out(std::string text, std::string_view UmlautSpelling::*encoding) {
  for (const UmlautSpelling& umlaut : kUmlauts)
    text = replace_all(std::move(text), umlaut.*encoding, umlaut.plain);
  return text;
}

// The project file's bytes with the umlauts of its sound file names spelled out; every line
// (CR LF, LF or CR ended) comes back ended by CR LF.
std::string project_bytes_without_umlauts(std::string_view bytes) {
  std::string out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    std::string line(bytes.substr(start, end - start));
    if (line.find("FILENAME=") != std::string::npos)
      line = spelled_out(std::move(line), &UmlautSpelling::cp1252);
    out += line + "\r\n";
    start = end;
    if (start < bytes.size() && bytes[start] == '\r') ++start;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return out;
}

bool rewrite_without_umlauts(Session& session, const fs::path& file) {
  std::string bytes;
  if (!read_file_bytes(file.string(), bytes)) return false;
  const std::string rewritten = project_bytes_without_umlauts(bytes);
  if (rewritten == bytes) return true;
  if (std::error_code error = write_file_atomically(file.string(), rewritten)) {
    report_file_failure(session, error);
    return false;
  }
  return true;
}

// File names here are UTF-8; a "?" stands for the "ß" that older listings could not return.
void rename_sounds_without_umlauts(Session& session, const fs::path& folder) {
  for (const fs::path& file : files_in(folder, is_sound_file)) {
    const std::string name = file.filename().string();
    const std::string plain = replace_all(spelled_out(name, &UmlautSpelling::utf8), "?", "ss");
    if (plain == name) continue;
    const fs::path target = folder / plain;
    std::error_code error;
    // Another sound already has the spelled-out name: renaming would destroy it.
    if (fs::exists(target, error) || error) {
      session.host.message(MessageIcon::Warning, "",
                           file.string() + "\n\nnot renamed: " + target.string() + " exists.");
      continue;
    }
    fs::rename(file, target, error);
    if (error) report_file_failure(session, error);
  }
}

// Consecutive settings written with the given values.
struct CvRun {
  int first;
  std::vector<int> values;
};

// The standard assignment depends on what the sound set is for, read from its folder names.
std::vector<CvRun> standard_assignment(const std::string& path) {
  const auto names = [&](std::string_view word) { return path.find(word) != std::string::npos; };
  const bool tank = names("Panzer");
  const bool shipAircraftOrTrain =
      names("Schiff") || names("Flugzeug") || names("Hubschrauber") || names("Lok");
  const std::vector<int> zeros4(4, 0);
  const std::vector<int> fifties12(12, 50);

  std::vector<int> functions248 = {53, 45, 46, 54};
  std::vector<int> outputTypes1To12 = {5, 6, 7, 8, 13, 14, 15, 16, 11, 12, 10, 0};
  std::vector<int> outputTypes13To16 = {13, 14, 0, 0};
  if (tank || shipAircraftOrTrain) functions248 = {34, 35, 36, 37};
  if (tank) {
    outputTypes1To12 = {2, 2, 3, 6, 7, 11, 12, 0, 0, 0, 0, 0};
    outputTypes13To16 = zeros4;
  } else if (shipAircraftOrTrain) {
    outputTypes1To12.assign(12, 0);
    outputTypes13To16 = zeros4;
  }
  return {{220, std::vector<int>(12, 0)},
          {232, {1, 3, 4, 2}},
          {236, std::vector<int>(8, 0)},
          {244, zeros4},
          {248, functions248},
          {252, {54, 69, 70, 66}},
          {512, zeros4},
          {516, {7, 8, 9, 10, 11, 12, 13, 14}},
          {480, {50, 50, 2000, 500, 500, 2000, 1000, 500}},
          {150, outputTypes1To12},
          {620, outputTypes13To16},
          {162, fifties12},
          {630, {50, 50, 50, 50}},
          {265, {50}},
          {47, {50}}};
}

bool write_standard_assignment_into(Session& session, const fs::path& file) {
  IniFile ini;
  if (!ini.load(file.string())) return false;
  for (const CvRun& run : standard_assignment(file.string()))
    for (size_t i = 0; i < run.values.size(); ++i)
      ini.set("CV", cv_key(run.first + static_cast<int>(i)), std::to_string(run.values[i]));
  if (ini.save()) return true;
  session.host.message(MessageIcon::Critical, "", file.string() + "\n\nnot written.");
  return false;
}

}  // namespace

int convert_plw_files(Session& session, const std::string& root) {
  const auto isOldProject = [](const std::string& extension) {
    // Exact case: the loader and the save turn only ".plw" into ".qtx"; a ".PLW" file would be
    // saved over itself.
    return extension == std::string(".") + kOldProjectExtension;
  };
  return for_each_batch_folder(session, root, [&](const fs::path& folder) {
    int converted = 0;
    for (const fs::path& file : files_in(folder, isOldProject)) {
      Project project = startup_project();
      if (!load_project(project, session, file.string())) continue;
      fs::path target = file;
      target.replace_extension(kProjectExtension);
      // A .qtx beside the old file may hold work done since the conversion: only a Yes
      // replaces it.
      if (!replacement_agreed(session, target.string())) continue;
      if (save_project(project, session, target.string())) ++converted;
      session.host.set_busy(true);  // the load and the save end their own hourglass
    }
    return converted;
  });
}

int convert_umlaut_names(Session& session, const std::string& root) {
  return for_each_batch_folder(session, root, [&](const fs::path& folder) {
    int rewritten = 0;
    for (const fs::path& file : files_in(folder, is_project_file))
      if (rewrite_without_umlauts(session, file)) ++rewritten;
    rename_sounds_without_umlauts(session, folder);
    return rewritten;
  });
}

int write_standard_assignment(Session& session, const std::string& root) {
  return for_each_batch_folder(session, root, [&](const fs::path& folder) {
    int written = 0;
    for (const fs::path& file : files_in(folder, is_project_file))
      if (write_standard_assignment_into(session, file)) ++written;
    return written;
  });
}

}  // namespace sonarik
