// A new project checked in as a file, written once by `sonarik-cli --decimal-mark , new` and read
// against the description of what new project writes. It is the reference for the new-project
// values, the settings a project file holds and their order: a change to any of them shows up
// here as a difference to review, and the file is written again only when the change is meant.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cv_catalogue.h"
#include "core/file_io.h"
#include "core/project_io.h"
#include "core/text.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik {
namespace {

const std::string kNewProjectFile =
    std::string(SONARIK_SOURCE_DIR) + "/tests/fixtures/new_project.qtx";

std::string new_project_file_bytes() {
  std::string bytes;
  EXPECT_TRUE(read_file_bytes(kNewProjectFile, bytes)) << kNewProjectFile;
  return bytes;
}

// The [CV] section's lines as key and value, in file order.
std::vector<std::pair<std::string, std::string>> cv_lines(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> lines;
  const size_t start = bytes.find("\r\n[CV]\r\n");
  if (start == std::string::npos) return lines;
  size_t at = start + 8;
  while (at < bytes.size() && bytes[at] != '[') {
    const size_t end = bytes.find("\r\n", at);
    const std::string line = bytes.substr(at, end - at);
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    if (end == std::string::npos) break;
    at = end + 2;
  }
  return lines;
}

TEST(NewProjectFile, ProjectFilesHoldTheCatalogueSettingsInItsOrder) {
  const auto lines = cv_lines(new_project_file_bytes());
  const auto& catalogue = cv_catalogue();
  ASSERT_EQ(lines.size(), catalogue.size());
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].first, cv_key(catalogue[i].cv)) << "line " << i + 1 << " of [CV]";
}

TEST(NewProjectFile, NewProjectWritesTheReferenceFile) {
  const std::string reference = new_project_file_bytes();
  const Project created = testing::new_project();
  for (const auto& [key, text] : cv_lines(reference)) {
    const CvEntry* entry = find_cv(std::stoi(key.substr(2)));
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_DOUBLE_EQ(created.cv.value(entry->cv), std::stod(replace_all(text, ",", "."))) << key;
  }

  // Everything else too: slot names, sequences, servo texts, remarks, and the layout.
  testing::TestSession t;
  testing::TempFolder work;
  Project saved = created;
  ASSERT_TRUE(save_project(saved, t.session, work.file("new.qtx")));
  EXPECT_TRUE(work.read("new.qtx") == reference)
      << "the new project differs from " << kNewProjectFile;
}

}  // namespace
}  // namespace sonarik
