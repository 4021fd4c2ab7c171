// What differs between a project and the files a card or a module holds, in the owner's terms:
// settings by CV with their meaning and both values, sound slots, sequences. Nothing is written
// anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project.h"
#include "core/session.h"

namespace sonarik {

enum class DifferenceKind { Setting, Sound, OutputSequence, FunctionSequence, File };

struct ModuleDifference {
  DifferenceKind kind = DifferenceKind::Setting;
  int number = 0;       // the CV, slot or sequence; 0 for a whole file
  std::string meaning;  // what the byte or file is, from the image map
  // Setting: the control's caption and its setting ("CV 213", "CV 5 bit 4"), empty where no
  // control of the page shows the byte; the values then are the bytes.
  std::string caption;
  std::string setting;
  std::string projectValue;  // Setting: the value as the control shows it for the project
  std::string moduleValue;   // Setting: the same for the module's byte
  int projectByte = 0, moduleByte = 0;
  std::string state;  // Sound and File: "differs", "missing", "extra"
};

struct ModuleComparison {
  bool failed = false;  // the project could not be built or a file not read (reported)
  std::string failure;  // why a file could not be read, when that was the failure
  std::vector<ModuleDifference> differences;
  bool in_sync() const { return !failed && differences.empty(); }
};

// Reads one of the module's files by name; nothing when it is not there. A file that may be there
// but cannot be read throws ReadFailure, which ends the comparison as failed.
using ModuleFileReader = std::function<std::optional<std::string>(const std::string& name)>;

// How the sounds are compared: each slot's raw file as the card writer would convert it, or
// (over the cable, where a whole sound set takes minutes) each slot's line of the sound list,
// which holds the file's time, length and volume, as the sound export judges what to send again;
// or the list first and then the raw files of the slots whose lines agree.
// `RecordedRawFiles` gives the verdict of `RawFiles` but reads a raw file only where the card's
// sound list line or the raw file's size disagrees with the project (see compare_with_card).
enum class SoundComparison { RawFiles, SoundList, SoundListAndRawFiles, RecordedRawFiles };

// The size of one of the module's files by name, without reading it; nothing when it is not there.
using ModuleFileSizer = std::function<std::optional<uint64_t>(const std::string& name)>;

// Compares the configuration and sequence images and the sounds. `size` is needed by
// `RecordedRawFiles` only.
ModuleComparison compare_with_module(const Project& project, Session& session,
                                     const ModuleFileReader& read, SoundComparison sounds,
                                     const ModuleFileSizer& size = {});

// Compares with the card in `root`, as the window and the command line both do. A slot whose line
// in the card's sound list is the project's (the WAV file's time, sample count and volume, as the
// export judges what to write) and whose raw file has the size that count gives is taken as the
// card writer left it, without reading its samples; the others are converted and compared byte
// by byte, and `everyRawFile` does that for every slot.
ModuleComparison compare_with_card(const Project& project, Session& session,
                                   const std::string& root, bool everyRawFile);

// One difference as the owner reads it, in the current language: "Charge voltage (CV 213):
// project 12,0, module 6,6", "CV 300 (meaning): project 7, module 5" for a byte no control
// shows, "Sound slot 5: differs", "Output sequence 2: differs".
std::string difference_text(const ModuleDifference& difference, const Session& session);
// "In sync" in the current language.
std::string in_sync_text(const Session& session);

// A reader of the files in a card's root folder, and their sizes. A folder that is not there or
// cannot be listed, and a file that is there but cannot be read, are read failures of the reader.
ModuleFileReader card_folder_reader(const std::string& root);
ModuleFileSizer card_folder_sizer(const std::string& root);

}  // namespace sonarik
