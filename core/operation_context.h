// Flags that long operations share: the step they are at, whether a transfer failed, and
// whether the sound-file check found an unusable sound.
#pragma once

namespace sonarik {

struct OperationContext {
  int progressState = 0;  // set before each step; failure messages show it
  bool transferFailed = false;
  bool soundCheckFailed = false;  // the last sound-file check found a slot it could not use
  // The configuration page's recording hint is shown once per run.
  bool diagnosisHintShown = false;
};

}  // namespace sonarik
