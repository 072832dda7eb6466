# velmora_install_man_page(PAGE): installs the man page PAGE (a file beside the calling
# CMakeLists.txt, named like "velmora.1") compressed, as Debian keeps them.
function(velmora_install_man_page page)
  string(REGEX MATCH "[0-9]$" section "${page}")
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${page}.gz")
  add_custom_command(
    OUTPUT "${compressed}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_CURRENT_SOURCE_DIR}/${page}"
            "${CMAKE_CURRENT_BINARY_DIR}/${page}"
    COMMAND gzip -9nf "${CMAKE_CURRENT_BINARY_DIR}/${page}"
    DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${page}"
    VERBATIM)
  add_custom_target("${page}_man_page" ALL DEPENDS "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endfunction()
