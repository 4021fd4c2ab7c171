#include "core/project_recovery.h"

#include "core/codepage.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "core/project_state.h"

namespace sonarik {
namespace {

enum Text {
  kTitle = 1874,
  kQuestionStart = 1871,
  kQuestionTime = 1872,
  kQuestionEnd = 1873,
  kNewProject = 1875,
};

bool same_day(std::time_t a, std::time_t b) {
  std::tm dayA{}, dayB{};
  localtime_r(&a, &dayA);
  localtime_r(&b, &dayB);
  return dayA.tm_year == dayB.tm_year && dayA.tm_yday == dayB.tm_yday;
}

std::string local_time_text(std::time_t time, const char* format) {
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Loads the copy as the project of its original file, changed and not yet saved. The folders
// and the recent files stay as they were: the file itself was not opened.
bool restore(Project& project, Session& session, const RecoveredCopy& copy) {
  const AppSettings before = session.settings;
  if (!load_project_bytes(project, session, copy.originalPath, copy.bytes)) return false;
  session.settings.projectDir = before.projectDir;
  session.settings.soundDir = before.soundDir;
  if (session.settings.recentFiles != before.recentFiles) {
    session.settings.recentFiles = before.recentFiles;
    save_settings(session.settings);
    session.host.refresh_recent_files();
  }
  if (copy.originalPath.empty()) adopt_file_path(project, session.host, "");
  mark_changed(project, session);
  return true;
}

}  // namespace

std::string recovery_copy_bytes(const Project& project, char decimalMark) {
  return utf8_to_cp1252(
      project_file_text(project, project.projectFolder, SaveMode::Interactive, decimalMark));
}

std::string recovery_question(const Session& session, const RecoveredCopy& copy, std::time_t now) {
  const std::string name =
      copy.originalPath.empty() ? session.text(kNewProject) : file_name_part(copy.originalPath);
  const std::string when =
      local_time_text(copy.keptAt, same_day(copy.keptAt, now) ? "%H:%M" : "%Y-%m-%d %H:%M");
  return session.text(kQuestionStart) + name + session.text(kQuestionTime) + when +
         session.text(kQuestionEnd);
}

bool offer_recovery(Project& project, Session& session, RecoveryStore& store,
                    std::optional<FileStamp>* base) {
  for (const RecoveredCopy& copy : store.left_by_ended_runs()) {
    const Answer answer = session.host.message(MessageIcon::Question, session.text(kTitle),
                                               recovery_question(session, copy, std::time(nullptr)),
                                               MessageButtons::YesNo);
    if (answer == Answer::Yes && restore(project, session, copy)) {
      store.keep(copy.bytes, copy.originalPath, copy.base);
      store.wait_until_written();
      if (base) *base = copy.base;
      forget_recovered_copy(copy);
      return true;
    }
    // A copy that does not load is no project: keeping it would only ask again.
    forget_recovered_copy(copy);
  }
  return false;
}

}  // namespace sonarik
