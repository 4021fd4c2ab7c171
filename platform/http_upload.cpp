#include "platform/http_upload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "core/file_io.h"
#include "update/upload_body.h"

namespace sonarik {
namespace {

// Qt keeps at most this much of the answer waiting; the rest stays with the server until read.
constexpr qint64 kReadChunk = 64 * 1024;
// How often a cancel is looked for while nothing arrives.
constexpr int kPollMilliseconds = 50;

}  // namespace

UploadResult post_file(const UploadRequest& request) {
  UploadResult result;
  const QUrl url(QString::fromStdString(request.address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
    result.failure = UploadFailure::Refused;
    result.error = "invalid address";
    return result;
  }
  std::string bytes;
  if (!read_file_bytes(request.localPath, bytes)) {
    result.failure = UploadFailure::Refused;
    result.error = "cannot read " + request.localPath;
    return result;
  }

  QNetworkAccessManager network;
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  QNetworkRequest post(url);
  post.setHeader(QNetworkRequest::ContentTypeHeader,
                 QByteArray(kUploadContentType.data(), kUploadContentType.size()));
  post.setHeader(QNetworkRequest::UserAgentHeader, QString::fromStdString(request.agent));
  post.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  const std::string body = upload_body(request.localPath, bytes, request.value1, request.value2);

  QNetworkReply* reply =
      network.post(post, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  reply->setReadBufferSize(kReadChunk);
  QEventLoop loop;
  UploadFailure ended = UploadFailure::None;
  bool accepted = false;
  const auto end = [&](UploadFailure why) {
    if (ended == UploadFailure::None && !accepted) ended = why;
    if (!reply->isFinished()) reply->abort();
    loop.quit();
  };
  const auto take = [&] {
    while (reply->bytesAvailable() > 0 && !accepted && ended == UploadFailure::None) {
      const QByteArray chunk = reply->read(kReadChunk);
      result.response.append(chunk.constData(), static_cast<size_t>(chunk.size()));
      if (upload_accepted(result.response)) {
        // The answer says what counts; what follows the mark is not needed.
        accepted = true;
        end(UploadFailure::None);
      } else if (result.response.size() > kLargestUploadAnswer) {
        result.response.resize(kLargestUploadAnswer);
        end(UploadFailure::TooLong);
      }
    }
  };
  const auto ask_progress = [&](qint64 sent, qint64 total) {
    if (request.progress && !request.progress(sent, total)) end(UploadFailure::Cancelled);
  };
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
  QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, ask_progress);
  QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
    take();
    loop.quit();
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { end(UploadFailure::NoAnswer); });
  deadline.start(static_cast<int>(request.timeLimit.count()));
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] { ask_progress(-1, -1); });
  poll.start(kPollMilliseconds);
  if (!reply->isFinished()) loop.exec();
  deadline.stop();
  poll.stop();
  if (!accepted && ended == UploadFailure::None) take();

  if (accepted) {
    result.sent = true;
  } else if (ended != UploadFailure::None) {
    result.failure = ended;
    result.error = ended == UploadFailure::NoAnswer    ? "the server did not answer in time"
                   : ended == UploadFailure::Cancelled ? "cancelled"
                                                       : "the answer is too long";
  } else if (reply->error() == QNetworkReply::NoError) {
    result.sent = true;
  } else {
    result.failure = UploadFailure::Refused;
    result.error = reply->errorString().toStdString();
  }
  reply->disconnect();
  reply->deleteLater();
  return result;
}

}  // namespace sonarik
