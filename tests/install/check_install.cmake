# Installs the build into a fresh folder and checks that every file a desktop and a packager need
# is in its standard place, and that the installed command-line tool runs from there.
# Arguments: BUILD_DIR, PREFIX, MAN_PAGES (ON when help2man made them).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
  bin/sonarik
  bin/sonarik-cli
  share/sonarik/English.lang
  share/sonarik/Deutsch.lang
  share/applications/org.sonarik.Sonarik.desktop
  share/metainfo/org.sonarik.Sonarik.metainfo.xml
  share/mime/packages/sonarik.xml
  share/icons/hicolor/scalable/apps/org.sonarik.Sonarik.svg
  share/icons/hicolor/16x16/apps/org.sonarik.Sonarik.png
  share/icons/hicolor/48x48/apps/org.sonarik.Sonarik.png
  share/icons/hicolor/256x256/apps/org.sonarik.Sonarik.png
  lib/udev/rules.d/60-sonarik-cable.rules
  share/bash-completion/completions/sonarik-cli)
if(MAN_PAGES)
  list(APPEND expected share/man/man1/sonarik.1.gz share/man/man1/sonarik-cli.1.gz)
endif()
set(missing)
foreach(file IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${file}")
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "missing from the installation: ${missing}")
endif()

# The installed tool, away from the build tree, answers and finds its language files.
execute_process(COMMAND "${PREFIX}/bin/sonarik-cli" --version
  RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^sonarik-cli [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "installed sonarik-cli --version: ${result} '${version}'")
endif()
file(REMOVE_RECURSE "${PREFIX}")
