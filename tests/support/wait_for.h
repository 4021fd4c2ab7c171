// Waiting in a Qt test without a sleep: the event loop runs until a condition holds or a bound
// has passed.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace sonarik::testing {

// Runs the event loop until `done` holds or `ms` have passed; returns whether it holds.
template <typename Condition>
bool wait_for(Condition done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

}  // namespace sonarik::testing
