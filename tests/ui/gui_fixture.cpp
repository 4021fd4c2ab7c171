#include "tests/ui/gui_fixture.h"

#include <gtest/gtest.h>

#include "core/project_io.h"
#include "tests/fixtures/fixtures.h"
#include "tests/support/test_session.h"

namespace sonarik::testing {

GuiFixture::GuiFixture() {
  program.host.set_answer_provider([this](const MessageRequest& request) {
    messages.push_back(request);
    if (answers.empty())
      return request.buttons == MessageButtons::Ok      ? Answer::Ok
             : request.buttons == MessageButtons::YesNo ? Answer::No
                                                        : Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  });
  program.host.set_file_provider(
      [this](const FileDialogRequest&, bool forSaving) -> std::optional<std::string> {
        dialogsForSaving.push_back(forSaving);
        if (chosenFiles.empty()) return std::nullopt;
        auto chosen = chosenFiles.front();
        chosenFiles.pop_front();
        return chosen;
      });
  window = std::make_unique<MainWindow>(program.context, program.languageFolder);
  window->set_drive_probe([](const std::string&) { return DriveInfo{}; });
}

GuiFixture::~GuiFixture() {
  // Closing would ask about unsaved changes; the test is over.
  program.project.changed = false;
  window.reset();
}

void GuiFixture::write_settings(const std::string& lines) const {
  home.write("soundmodul.ini", lines);
}

std::string GuiFixture::write_project(const std::string& name, const std::string& notes) const {
  TestSession t;
  Project project = new_project();
  project.notes = notes;
  const std::string path = files.file(name);
  EXPECT_TRUE(save_project(project, t.session, path));
  return path;
}

QAction* GuiFixture::action(const char* objectName) const {
  return window->findChild<QAction*>(objectName);
}

void GuiFixture::trigger(const char* objectName) {
  QAction* a = action(objectName);
  ASSERT_NE(a, nullptr) << objectName;
  a->trigger();
}

}  // namespace sonarik::testing
