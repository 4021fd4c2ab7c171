#include "platform/http_upload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "core/file_io.h"
#include "update/upload_body.h"

namespace sonarik {

UploadResult post_file(const UploadRequest& request) {
  UploadResult result;
  const QUrl url(QString::fromStdString(request.address), QUrl::StrictMode);
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) {
    result.error = "invalid address";
    return result;
  }
  std::string bytes;
  if (!read_file_bytes(request.localPath, bytes)) {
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
  post.setTransferTimeout(static_cast<int>(request.timeLimit.count()));
  const std::string body = upload_body(request.localPath, bytes, request.value1, request.value2);

  QNetworkReply* reply =
      network.post(post, QByteArray(body.data(), static_cast<qsizetype>(body.size())));
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const QByteArray answer = reply->readAll();
  result.response.assign(answer.constData(), static_cast<size_t>(answer.size()));
  if (reply->error() == QNetworkReply::NoError)
    result.sent = true;
  else
    result.error = reply->errorString().toStdString();
  reply->deleteLater();
  return result;
}

}  // namespace sonarik
