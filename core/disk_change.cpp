#include "core/disk_change.h"

#include <sys/stat.h>

#include "core/file_io.h"
#include "core/paths.h"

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
};

std::string changed_text(const Project& project, const Session& session) {
  return file_name_part(project.filePath) + session.text(kChangedByOther);
}

}  // namespace

uint64_t content_hash(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

FileStamp stamp_file(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return stamp;
  std::string bytes;
  if (!read_file_bytes(path, bytes)) return stamp;
  stamp.exists = true;
  stamp.size = bytes.size();
  stamp.modifiedNs = int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  stamp.hash = content_hash(bytes);
  return stamp;
}

bool content_changed(const FileStamp& known, const FileStamp& now) {
  if (!now.exists) return false;
  return !known.exists || known.size != now.size || known.hash != now.hash;
}

DiskChangeChoice ask_about_changed_file(const Project& project, Session& session) {
  const std::string changed = changed_text(project, session);
  if (!project.changed) {
    const Answer answer = session.host.message(MessageIcon::Question, session.text(kTitle),
                                               changed + "\n\n" + session.text(kReloadQuestion),
                                               MessageButtons::YesNo);
    return answer == Answer::Yes ? DiskChangeChoice::Reload : DiskChangeChoice::KeepMine;
  }
  switch (session.host.message(MessageIcon::Warning, session.text(kTitle),
                               changed + "\n\n" + session.text(kUnsavedChoices) + "\n\n" +
                                   session.text(kChoiceReload) + "\n" + session.text(kChoiceKeep) +
                                   "\n" + session.text(kChoiceSaveAs),
                               MessageButtons::YesNoCancel)) {
    case Answer::Yes:
      return DiskChangeChoice::Reload;
    case Answer::Cancel:
      return DiskChangeChoice::SaveMineAs;
    default:
      return DiskChangeChoice::KeepMine;
  }
}

bool confirm_save_over_changed_file(const Project& project, Session& session,
                                    const FileStamp& known) {
  if (project.filePath.empty() || !content_changed(known, stamp_file(project.filePath)))
    return true;
  return session.host.message(
             MessageIcon::Warning, session.text(kTitle),
             changed_text(project, session) + "\n\n" + session.text(kSaveOverQuestion),
             MessageButtons::YesNo) == Answer::Yes;
}

}  // namespace sonarik
