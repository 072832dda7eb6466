# velmora_install_man_page(PAGE): installs the man page PAGE (made from PAGE.in beside the calling
# CMakeLists.txt, named like "velmora.1", with @VELMORA_VERSION_TEXT@ replaced by the version)
# compressed, as Debian keeps them.
function(velmora_install_man_page page)
  string(REGEX MATCH "[0-9]$" section "${page}")
  set(page_file "${CMAKE_CURRENT_BINARY_DIR}/${page}")
  set(compressed "${page_file}.gz")
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/${page}.in" "${page_file}" @ONLY)
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND gzip -9nkf "${page_file}"
    DEPENDS "${page_file}"
    VERBATIM)
  add_custom_target("${page}_man_page" ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()
