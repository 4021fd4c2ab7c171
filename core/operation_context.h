// Flags that long operations share: the step they are at, and whether a transfer failed.
#pragma once

namespace sonarik {

struct OperationContext {
  int progressState = 0;  // set before each step; failure messages show it
  bool transferFailed = false;
  // The configuration page's recording hint is shown once per run.
  bool diagnosisHintShown = false;
};

}  // namespace sonarik
