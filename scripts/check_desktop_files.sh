#!/usr/bin/env bash
# Checks the files that make Sonarik a desktop program with the desktop's own validators: the
# menu entry, the AppStream metadata (offline), the project file type and the udev rule.
set -euo pipefail

cd "$(dirname "$0")/../desktop"

desktop-file-validate org.sonarik.Sonarik.desktop
appstreamcli validate --no-net org.sonarik.Sonarik.metainfo.xml

# The file type: a database built from it alone must know the extensions and the first line, and
# the tool that builds it must have nothing to complain about.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mime="$scratch/mime"
mkdir -p "$mime/packages"
cp sonarik-mime.xml "$mime/packages/sonarik.xml"
# The scratch folder is on the search path, so the tool's hint that it is not stays away.
complaints=$(XDG_DATA_DIRS="$scratch" XDG_DATA_HOME="$scratch" \
  update-mime-database "$mime" 2>&1 >/dev/null)
if [[ -n $complaints ]]; then
  echo "sonarik-mime.xml: $complaints" >&2
  exit 1
fi
for glob in '*.qtx' '*.plw'; do
  grep -qF "application/x-sonarik-project:$glob" "$mime/globs2" ||
    { echo "sonarik-mime.xml: $glob is not known" >&2; exit 1; }
done
grep -qaF '[SOUNDMODUL]' "$mime/magic" ||
  { echo "sonarik-mime.xml: the first line is not known" >&2; exit 1; }

# udevadm verify arrived after Debian 12's systemd; there, a syntax check by hand must do: every
# line is a comment, empty, or a list of KEY op "value" pairs.
if udevadm verify --help >/dev/null 2>&1; then
  udevadm verify --resolve-names=never 60-sonarik-cable.rules
else
  pair='[A-Z_]+(\{[^}]+\})?(==|!=|=|\+=|-=|:=)"[^"]*"'
  if grep -nvE "^(#.*|[[:space:]]*|$pair(, *$pair)*)$" 60-sonarik-cable.rules; then
    echo "60-sonarik-cable.rules: the lines above are not udev rules" >&2
    exit 1
  fi
fi
echo "desktop files: valid"
