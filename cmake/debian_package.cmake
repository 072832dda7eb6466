# The Debian package that scripts/package builds: both programs, their man pages, the desktop
# entry, the icon and the licence as Debian keeps it (/usr/share/doc/velmora/copyright). The libraries it needs are worked out by dpkg-shlibdeps; what Qt loads at
# run time (the X11 platform plugin) and the font the window asks for are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sort and trim English-Japanese dictionary files")
set(CPACK_PACKAGE_DESCRIPTION
    "Velmora turns an English-Japanese dictionary, one Shift-JIS text file\n\
with one entry per line, into a sorted and trimmed copy: it rejects the\n\
lines that are not entries, sorts the entries by headword, removes the\n\
marked fields you select and writes a log beside the result. velmora is\n\
the window; velmora-cli does the same on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The copyright file in Debian's machine-readable form, made from LICENSE: its text as the
# licence's body, each line indented by one space and an empty line written as " .".
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" velmora_license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" velmora_license_holder "${velmora_license}")
set(velmora_license_holder "${CMAKE_MATCH_1}")
string(STRIP "${velmora_license}" velmora_license)
string(REPLACE "\n\n" "\n.\n" velmora_license "${velmora_license}")
string(REPLACE "\n" "\n " velmora_license "${velmora_license}")
file(WRITE "${CMAKE_BINARY_DIR}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${velmora_license_holder}\n"
     "License: Expat\n"
     " ${velmora_license}\n")
install(FILES "${CMAKE_BINARY_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

include(CPack)
