// The sound set export. The list on the card is the record of what the card holds, so it is
// written last: an export that stops early leaves the old list, and the next export converts the
// changed slots again.
#include "sdcard/sound_export.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "core/atomic_file.h"
#include "core/file_batch.h"
#include "core/file_failure.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/text.h"
#include "link/file_transfer.h"
#include "link/link_error.h"
#include "link/scratch_folder.h"
#include "link/transfer_trace.h"
#include "sdcard/sound_list.h"
#include "sdcard/transfer_estimate.h"
#include "sdcard/wav_to_raw.h"

namespace sonarik {
namespace {

namespace fs = std::filesystem;

constexpr int kStateStart = 60;
constexpr int kStateConverting = 61;
constexpr int kStateWritingList = 62;
constexpr double kAskAboveMinutes = 5;

class SoundExport {
 public:
  SoundExport(Project& project, Session& session, CableLink* link)
      : project_(project), session_(session), host_(session.host), ops_(session.ops), link_(link) {}

  SoundExportResult run(const std::string& folder) {
    folder_ = with_trailing_separator(folder);
    ops_.progressState = kStateStart;
    // The flag tells the caller how this run went, so an earlier failure must not linger.
    ops_.transferFailed = false;
    for (SoundSlot& slot : project_.soundSlots) slot.cardListLine.clear();
    const std::string listPath = folder_ + kSoundListName;
    if (link_ && !fetch_list(listPath)) return result_;
    int64_t total = 0;
    bool listFound = false;
    if (!read_list(listPath, total, listFound)) return result_;
    if (link_ && listFound && total >= 1 && !confirm_transfer(total)) return result_;
    ops_.progressState = kStateConverting;
    for (int n = 1; n <= kSlotCount; ++n)
      if (!export_slot(n)) return result_;
    // The list names the raw files only once they are all on the disk under their names.
    if (const std::error_code error = rawFiles_.commit()) {
      fail(error);
      return result_;
    }
    ops_.progressState = kStateWritingList;
    if (!write_list(listPath)) return result_;
    host_.set_status(session_.text(286) + "\n");
    result_.completed = true;
    return result_;
  }

 private:
  // Cable mode: a module without a list is fine (everything is sent); any other failure stops.
  bool fetch_list(const std::string& listPath) {
    if (!guarded([&] { rs232_fetch_file(*link_, listPath, MissingFile::Expected); })) return false;
    if (!ops_.transferFailed) return true;
    if (ops_.progressState != kStateFileMissingOnModule) return false;
    ops_.transferFailed = false;
    return true;
  }

  bool read_list(const std::string& listPath, int64_t& total, bool& found) {
    std::error_code error;
    found = fs::exists(listPath, error);
    if (error) return fail(error);
    if (!found) return true;
    std::string text;
    if (!read_file_bytes(listPath, text)) return fail(std::make_error_code(std::errc::io_error));
    const std::vector<std::string> lines = sound_list_lines(text);
    for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kSlotCount); ++i) {
      SoundSlot& slot = project_.soundSlots[i];
      slot.cardListLine = lines[i];
      if (slot.in_use() && sound_list_line(slot) != lines[i]) total += slot.sampleCount;
    }
    return true;
  }

  bool confirm_transfer(int64_t total) {
    const double minutes = sound_transfer_minutes(total, session_.settings.baudRate);
    link_->overall = OverallProgress{total * 2, total * 2};
    const std::string time = minutes_seconds_text(minutes);
    host_.set_status("\n" + session_.text(588) + time + session_.text(589));
    if (minutes > kAskAboveMinutes) {
      const std::string question =
          session_.text(590) + "\n" + time + session_.text(589) + "\n\n" + session_.text(591);
      if (host_.message(MessageIcon::Information, "", question, MessageButtons::YesNo) ==
          Answer::No) {
        ops_.transferFailed = true;
        link_->overall = {};
        return false;
      }
    } else {
      host_.pause_for_viewer(2);
    }
    host_.set_progress(kOverallProgressBar, 0);
    host_.show_progress(kOverallProgressBar, true);
    return true;
  }

  bool export_slot(int n) {
    SoundSlot& slot = project_.slot(n);
    const std::string rawPath = folder_ + raw_file_name(n);
    if (!slot.in_use()) return remove_raw(rawPath);
    if (sound_list_line(slot) == slot.cardListLine) return true;
    const std::string name = file_name_part(slot.fileName);
    const PieceProgress progress = [&](int64_t piece, int64_t pieces) {
      show_piece(name, piece, pieces);
    };
    // Over the cable each file is sent at once; on a card they all reach the disk together.
    const std::string wavPath = native_path(slot.fileName);
    const WavToRaw conversion =
        link_ ? convert_wav_to_raw(wavPath, rawPath, slot.volume, name, session_, progress)
              : convert_wav_to_raw(wavPath, rawPath, slot.volume, name, session_, rawFiles_,
                                   progress);
    if (conversion.refusal) {
      // Changed since the sound-file check into something the module cannot play: the slot
      // keeps what the card holds, and the next export tries it again.
      host_.message(MessageIcon::Critical, conversion.refusal->title, conversion.refusal->text);
      result_.skipped.push_back(n);
      return true;
    }
    if (conversion.error) return fail(conversion.error);
    warn_clipping(name, conversion);
    result_.converted.push_back(n);
    return !link_ || send_raw(rawPath, name);
  }

  bool remove_raw(const std::string& rawPath) {
    std::error_code error;
    if (!fs::exists(rawPath, error)) return !error || fail(error);
    host_.set_status(session_.text(457) + " '" + rawPath + "'");
    fs::remove(rawPath, error);
    return !error || fail(error);
  }

  void show_piece(const std::string& name, int64_t piece, int64_t pieces) {
    if (link_) return;
    const double percent = static_cast<double>(piece) / static_cast<double>(pieces) * 100;
    host_.set_status(session_.text(285) + " '" + name + "' (" +
                     format_fixed(percent, 1, host_.decimal_mark()) + "%)");
    host_.pump();
  }

  // The share is of the output samples, so the figure means what the message says.
  void warn_clipping(const std::string& name, const WavToRaw& conversion) {
    const double percent = conversion.clipped_percent();
    if (percent <= kClippingWarningPercent) return;
    const Session& s = session_;
    host_.message(MessageIcon::Warning, s.text(335),
                  s.text(336) + "\n" + s.text(337) + name + s.text(338) +
                      std::to_string(std::lround(percent)) + s.text(92) + "\n" + s.text(93) + "\n" +
                      s.text(94));
  }

  bool send_raw(const std::string& rawPath, const std::string& name) {
    host_.set_status(session_.text(581) + "'" + name + "'");
    host_.show_progress(kFileProgressBar, true);
    const bool sent = send(rawPath);
    host_.show_progress(kFileProgressBar, false);
    return sent;
  }

  // Sends a local file and removes it; false when the transfer failed (it has been reported).
  bool send(const std::string& path) {
    const bool ran = guarded([&] { rs232_send_file(*link_, path); });
    std::error_code ignored;
    fs::remove(path, ignored);
    if (!ran || ops_.transferFailed) return false;
    host_.delay(0.1);
    return true;
  }

  bool write_list(const std::string& listPath) {
    std::string text;
    for (int n = 1; n <= kSlotCount; ++n) {
      const SoundSlot& slot = project_.slot(n);
      const bool skipped =
          std::find(result_.skipped.begin(), result_.skipped.end(), n) != result_.skipped.end();
      text += (skipped ? slot.cardListLine : sound_list_line(slot)) + "\r\n";
    }
    if (!link_) {
      const std::error_code error = write_file_if_changed(listPath, text);
      return !error || fail(error);
    }
    if (const std::error_code error = write_file_atomically(listPath, text)) return fail(error);
    const bool sent = send(listPath);
    link_->overall = {};
    host_.show_progress(kOverallProgressBar, false);
    return sent;
  }

  template <typename Step>
  bool guarded(Step step) {
    try {
      step();
      return true;
    } catch (const LinkError& error) {
      report_link_error(session_, error);
      return false;
    }
  }

  bool fail(const std::error_code& error) {
    report_file_failure(session_, error);
    host_.set_status("");
    host_.show_progress(kOverallProgressBar, false);
    ops_.transferFailed = true;
    if (link_) link_->overall = {};
    return false;
  }

  Project& project_;
  Session& session_;
  Host& host_;
  OperationContext& ops_;
  CableLink* link_;
  std::string folder_;
  SoundExportResult result_;
  // The raw files converted into the card, made durable together before the list names them; an
  // export that stops early drops them and the card keeps its old files.
  FileBatch rawFiles_;
};

}  // namespace

SoundExportResult export_sounds(Project& project, Session& session, const std::string& cardRoot) {
  return SoundExport(project, session, nullptr).run(cardRoot);
}

SoundExportResult export_sounds(Project& project, CableLink& link) {
  std::optional<ScratchFolder> scratch;
  try {
    scratch.emplace();
  } catch (const LinkError& error) {
    report_link_error(link.session, error);
    return {};
  }
  return SoundExport(project, link.session, &link).run(scratch->path());
}

}  // namespace sonarik
