#include "core/disk_change.h"

#include <array>
#include <chrono>

#include "core/paths.h"
#include "core/project_commands.h"
#include "core/writer_lock.h"

namespace sonarik {
namespace {

enum Text {
  kTitle = 1876,
  kChangedByOther = 1877,
  kReloadQuestion = 1878,
  kUnsavedChoices = 1879,
  kSaveOverQuestion = 1880,
  kChoiceReload = 1881,
  kChoiceKeep = 1882,
  kChoiceSaveAs = 1883,
  kOpenElsewhereTitle = 1884,
  kOpenElsewhere = 1885,
  kChoiceReadOnly = 1886,
  kBeingWritten = 1890,
  kChoiceBringForward = 1891,
  kChoiceDontOpen = 1892,
};

// Long enough for a script's `set` to end; short enough that the window never seems stuck.
constexpr std::chrono::seconds kSaveLockWait{5};

std::string changed_text(const Project& project, const Session& session) {
  return file_name_part(project.filePath) + session.text(kChangedByOther);
}

// A question whose three buttons (Yes, No, Cancel) are explained one a line under `lead`.
Answer ask_three_ways(Session& session, MessageIcon icon, int title, const std::string& lead,
                      const std::array<int, 3>& choices) {
  std::string text = lead + "\n";
  for (const int choice : choices) text += "\n" + session.text(choice);
  return session.host.message(icon, session.text(title), text, MessageButtons::YesNoCancel);
}

}  // namespace

DiskChangeChoice ask_about_changed_file(const Project& project, Session& session) {
  const std::string changed = changed_text(project, session);
  if (!project.changed) {
    const Answer answer = session.host.message(MessageIcon::Question, session.text(kTitle),
                                               changed + "\n\n" + session.text(kReloadQuestion),
                                               MessageButtons::YesNo);
    return answer == Answer::Yes ? DiskChangeChoice::Reload : DiskChangeChoice::KeepMine;
  }
  switch (ask_three_ways(session, MessageIcon::Warning, kTitle,
                         changed + "\n\n" + session.text(kUnsavedChoices),
                         {kChoiceReload, kChoiceKeep, kChoiceSaveAs})) {
    case Answer::Yes:
      return DiskChangeChoice::Reload;
    case Answer::Cancel:
      return DiskChangeChoice::SaveMineAs;
    default:
      return DiskChangeChoice::KeepMine;
  }
}

OpenElsewhereChoice ask_about_file_open_elsewhere(const std::string& path, Session& session) {
  switch (ask_three_ways(session, MessageIcon::Question, kOpenElsewhereTitle,
                         file_name_part(path) + session.text(kOpenElsewhere),
                         {kChoiceReadOnly, kChoiceBringForward, kChoiceDontOpen})) {
    case Answer::Yes:
      return OpenElsewhereChoice::ReadOnly;
    case Answer::No:
      return OpenElsewhereChoice::BringForward;
    default:
      return OpenElsewhereChoice::DontOpen;
  }
}

bool save_checked(Project& project, Session& session, FileStamp& known, FileStamp* declined) {
  if (project.filePath.empty()) return command_save(project, session);
  const std::string path = project.filePath;
  for (;;) {
    FileStamp now;
    {
      const WriterLock lock(path, kSaveLockWait);
      if (lock.error()) {
        session.host.message(MessageIcon::Warning, session.text(kTitle),
                             file_name_part(path) + session.text(kBeingWritten));
        return false;
      }
      now = stamp_file(path);
      if (!content_changed(known, now)) {
        if (!command_save(project, session)) return false;
        known = stamp_file(path);
        return true;
      }
    }
    if (session.host.message(
            MessageIcon::Warning, session.text(kTitle),
            changed_text(project, session) + "\n\n" + session.text(kSaveOverQuestion),
            MessageButtons::YesNo) != Answer::Yes) {
      if (declined) *declined = now;
      return false;
    }
    // Agreed to replace this version; should yet another land while asking, that one is asked
    // about in turn.
    known = now;
  }
}

}  // namespace sonarik
