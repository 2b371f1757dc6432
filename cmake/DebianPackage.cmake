# The Debian package: `cpack -G DEB` in a Release build made with -DCMAKE_INSTALL_PREFIX=/usr
# and -DKESTRUNE_PROGRAM_DIR=games (scripts/package.sh does both). The version is the
# project's, the one the programs print.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VENDOR "The Kestrune developers")
set(CPACK_PACKAGE_CONTACT "The Kestrune developers <kestrune@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front-end for the MAME arcade emulator")
# Lines of at most 80 characters, as terminal package tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kestrune sits in a folder beside the MAME emulator, asks it for its machine"
  "list, audits the ROM archives against that list and keeps its own game"
  "database. It shows a fast sortable, filterable and searchable list of the"
  "games with favourites, artwork, movies and history texts, starts games"
  "(plainly, recording the input, or playing a recording back), counts plays and"
  "play time, and edits the emulator's ini files. kestrune-audit rebuilds the"
  "database from a script.")
set(CPACK_STRIP_FILES ON)

# kestrune_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/kestrune/kestrune")
# The libraries the programs link, as dpkg-shlibdeps finds them; beside them the window
# system's plugin, which Qt loads at run time (no window opens without it). The emulator is
# recommended, not required: a player may run one of their own build in the front-end folder.
# The MNG plugin plays the movie pane's films, GStreamer's plug-ins its videos (MP4, WebM,
# Matroska, AVI; H.264 and AAC through libav), xdg-open opens the help page in the browser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "mame, qt6-image-formats-plugins, gstreamer1.0-plugins-good, gstreamer1.0-libav, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
