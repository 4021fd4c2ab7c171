// The request body with which a project file goes to the maker's upload script: a
// multipart/form-data body with the file and two text values.
#pragma once

#include <string>
#include <string_view>

namespace sonarik {

inline constexpr std::string_view kUploadBoundary = "AaB03x";
// The value of the request's Content-Type header.
inline constexpr std::string_view kUploadContentType = "multipart/form-data, boundary=AaB03x";
// The upload script answers with this mark when it took the file.
inline constexpr std::string_view kUploadOkMark = "***OK***";

// `fileBytes` go in unchanged; `localPath` is the file name the script sees.
std::string upload_body(std::string_view localPath, std::string_view fileBytes,
                        std::string_view value1, std::string_view value2);

bool upload_accepted(std::string_view response);

}  // namespace sonarik
