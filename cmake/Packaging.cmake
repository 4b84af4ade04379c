# What `cmake --install` puts beside the program for users and packagers: the manual page, and
# unless a packaging installs its own (debian/ does, through debhelper), the copyright file and
# the changelog. The package itself is made by debian/ (scripts/package.sh).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
option(VOSTREL_INSTALL_DOC_FILES "Install the copyright file and the changelog into share/doc/vostrel" ON)

find_program(GZIP gzip REQUIRED)
set(_doc_build ${PROJECT_BINARY_DIR}/doc)
set(_pages vostrel.1)
if(VOSTREL_INSTALL_DOC_FILES)
  list(APPEND _pages changelog)
endif()
# As Debian compresses them: best compression, no name or time stamp in the header.
set(_compressed)
foreach(_page IN LISTS _pages)
  add_custom_command(
    OUTPUT ${_doc_build}/${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/${_page} ${_doc_build}/${_page}
    COMMAND ${GZIP} -9nf ${_doc_build}/${_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/${_page}
    VERBATIM)
  list(APPEND _compressed ${_doc_build}/${_page}.gz)
endforeach()
add_custom_target(vostrel_doc ALL DEPENDS ${_compressed})

install(FILES ${_doc_build}/vostrel.1.gz DESTINATION share/man/man1)
if(VOSTREL_INSTALL_DOC_FILES)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${_doc_build}/changelog.gz DESTINATION share/doc/vostrel)
endif()
