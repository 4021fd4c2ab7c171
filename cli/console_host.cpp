#include "cli/console_host.h"

#include <chrono>
#include <locale>
#include <ostream>
#include <thread>

namespace sonarik {
namespace {

const char* icon_word(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return "error";
    case MessageIcon::Warning:
      return "warning";
    case MessageIcon::Question:
      return "question";
    default:
      return "note";
  }
}

// Without --yes every question gets the answer that changes nothing.
Answer safe_answer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok:
      return Answer::Ok;
    case MessageButtons::OkCancel:
      return Answer::Cancel;
    case MessageButtons::YesNo:
      return Answer::No;
    case MessageButtons::YesNoCancel:
      return Answer::Cancel;
  }
  return Answer::Cancel;
}

Answer affirmative_answer(MessageButtons buttons) {
  return buttons == MessageButtons::Ok || buttons == MessageButtons::OkCancel ? Answer::Ok
                                                                              : Answer::Yes;
}

const char* answer_word(Answer answer) {
  switch (answer) {
    case Answer::Ok:
      return "OK";
    case Answer::Cancel:
      return "Cancel";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
  }
  return "";
}

}  // namespace

Answer ConsoleHost::message(MessageIcon icon, const std::string& title, const std::string& text,
                            MessageButtons buttons) {
  // A question is a question whatever its icon: the answer below says what was decided.
  err_ << (buttons == MessageButtons::Ok ? icon_word(icon) : "question") << ": ";
  if (!title.empty()) err_ << title << ": ";
  err_ << text << '\n';
  if (buttons == MessageButtons::Ok) return Answer::Ok;
  const Answer answer = answerYes_ ? affirmative_answer(buttons) : safe_answer(buttons);
  err_ << "  answered " << answer_word(answer)
       << (answerYes_ ? " (--yes)" : " (the safe answer; --yes answers yes)") << '\n';
  return answer;
}

void ConsoleHost::notice(MessageIcon, const std::string& title, const std::string& text) {
  err_ << "note: ";
  if (!title.empty()) err_ << title << ": ";
  err_ << text << '\n';
}

void ConsoleHost::set_status(const std::string& text) {
  if (!text.empty()) lastStatus_ = text;
  if (verbose_ && !text.empty()) err_ << text << '\n';
}

void ConsoleHost::delay(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double ConsoleHost::monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::optional<std::string> ConsoleHost::choose_open_file(const FileDialogRequest&) {
  return std::nullopt;
}

std::optional<std::string> ConsoleHost::choose_save_file(const FileDialogRequest&) {
  return std::nullopt;
}

char locale_decimal_mark() {
  try {
    return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
    return '.';
  }
}

}  // namespace sonarik
