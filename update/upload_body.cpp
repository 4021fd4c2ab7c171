/*
 * Assembles the multipart upload body and recognises the upload script's success answer.
 */
#include "update/upload_body.h"

namespace sonarik {

std::string upload_body(std::string_view localPath, std::string_view fileBytes,
                        std::string_view value1, std::string_view value2) {
  const std::string dash = "--" + std::string(kUploadBoundary);
  const std::string disposition = "Content-Disposition: form-data; name=";
  std::string body;
  body.reserve(fileBytes.size() + 512);
  // Every part line, the file bytes included, ends in CRLF, so the file's last byte is followed by
  // CRLF before the next boundary.
  const auto line = [&body](std::string_view text) {
    body += text;
    body += "\r\n";
  };
  line(dash);
  line(disposition + "\"datei\"; filename=\"" + std::string(localPath) + "\"");
  line("Content-Transfer-Encoding: binary");
  line("Content-Type: application/octet-stream");
  line("");
  line(fileBytes);
  for (auto [name, value] : {std::pair{"variable1", value1}, std::pair{"variable2", value2}}) {
    line(dash);
    line(disposition + "\"" + name + "\"");
    line("");
    line(value);
  }
  // The closing boundary carries the trailing "--" and, unlike every other line, no CRLF.
  body += dash + "--";
  return body;
}

bool upload_accepted(std::string_view response) {
  // The mark may appear anywhere in the response.
  return response.find(kUploadOkMark) != std::string_view::npos;
}

}  // namespace sonarik
