// Sub-commands on the module's files: build them from a project, and show what a configuration
// image holds.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "cli/cli_program.h"
#include "core/file_io.h"
#include "core/paths.h"
#include "core/project_io.h"
#include "image/config_layout.h"
#include "image/image_bytes.h"
#include "image/module_images.h"

namespace sonarik {
namespace {

// Only a regular file of the image's size is read: a device or a pipe could give bytes forever.
std::optional<std::string> read_image(const std::string& path) {
  std::string bytes;
  if (!read_file_bytes(native_path(path), bytes, kCvStoreSize) ||
      bytes.size() != static_cast<size_t>(kCvStoreSize)) {
    std::cerr << path << ": not a configuration image (a file of " << kCvStoreSize
              << " bytes expected)\n";
    return std::nullopt;
  }
  return bytes;
}

int byte_at(const std::string& image, int cv) {
  return static_cast<unsigned char>(image[cv]);
}

std::string byte_text(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d (0x%02X)", value, value);
  return text;
}

bool explain(const LanguageTable& texts, const std::string& path) {
  const auto image = read_image(path);
  if (!image) return false;
  for (int cv = 0; cv < kCvStoreSize; ++cv)
    if (byte_at(*image, cv) != 0)
      std::cout << "CV " << cv << " = " << byte_text(byte_at(*image, cv)) << "  "
                << cv_meaning(texts, cv) << '\n';
  return true;
}

bool explain_differences(const LanguageTable& texts, const std::string& pathA,
                         const std::string& pathB) {
  const auto a = read_image(pathA);
  const auto b = read_image(pathB);
  if (!a || !b) return false;
  int differences = 0;
  for (int cv = 0; cv < kCvStoreSize; ++cv) {
    if (byte_at(*a, cv) == byte_at(*b, cv)) continue;
    ++differences;
    std::cout << "CV " << cv << ": " << byte_text(byte_at(*a, cv)) << " -> "
              << byte_text(byte_at(*b, cv)) << "  " << cv_meaning(texts, cv) << '\n';
  }
  std::cerr << differences << " byte(s) differ\n";
  return true;
}

}  // namespace

std::vector<CliCommand> image_cli_commands() {
  return {
      {"build",
       1,
       1,
       "build PROJECT --out DIR  write config.cfg, a_seq.cfg and f_seq.cfg into DIR",
       [](CliProgram& p, const auto& a) {
         const std::string out = p.options.option("out");
         if (out.empty()) {
           std::cerr << "build: --out DIR is missing\n";
           return false;
         }
         return load_project(p.project, p.session, absolute_path(a[0])) &&
                write_module_images(p.project, p.session, absolute_path(out));
       },
       {"out"}},
      {"explain", 1, 2,
       "explain IMAGE [IMAGE2]   print the non-zero bytes of a config.cfg, or the bytes two differ "
       "in",
       [](CliProgram& p, const auto& a) {
         return a.size() == 1 ? explain(p.texts, a[0]) : explain_differences(p.texts, a[0], a[1]);
       }},
  };
}

}  // namespace sonarik
