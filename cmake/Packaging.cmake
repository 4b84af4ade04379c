# The Debian package, built by scripts/package.sh (`cmake --build --preset package --target package`).
# The man page, the copyright file and the changelog are installed here; the binary, the desktop
# entry, the metainfo and the icon by the folders that own them.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

find_program(GZIP gzip REQUIRED)
set(_doc_build ${PROJECT_BINARY_DIR}/doc)
# As Debian compresses them: best compression, no name or time stamp in the header.
set(_compressed)
foreach(_page IN ITEMS vostrel.1 changelog)
  add_custom_command(
    OUTPUT ${_doc_build}/${_page}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/doc/${_page} ${_doc_build}/${_page}
    COMMAND ${GZIP} -9nf ${_doc_build}/${_page}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/${_page}
    VERBATIM)
  list(APPEND _compressed ${_doc_build}/${_page}.gz)
endforeach()
add_custom_target(vostrel_doc ALL DEPENDS ${_compressed})

# A stripping install (the package's) drops the compiler notes too, as Debian's own strip step does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note --strip-unneeded
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:vostrel>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${_doc_build}/vostrel.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/doc/copyright ${_doc_build}/changelog.gz DESTINATION share/doc/vostrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vostrel)
set(CPACK_PACKAGE_VENDOR "Vostrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and extractor for PAK archives of Quake-engine games")
set(CPACK_PACKAGE_DESCRIPTION [[
Vostrel opens PAK archives, the resource packages of Quake-engine games,
lists every stored name in the order of the archive's directory and copies
one stored file out, byte for byte, to a file the user names, with a
progress bar moving under the list.

It only reads archives, so the read-only archives of a game install open as
well as the user's own. It is one small window driven by its menu.]])
# No mail is read at this address: the reserved top-level domain .invalid can never be
# registered or delivered to. The checker asks only for a well-formed address.
set(CPACK_PACKAGE_CONTACT "Vostrel developers <vostrel@vostrel.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps finds what the binary links; the plugins Qt loads at run time it cannot see:
# the platform plugins (X11's, and Wayland's, so that a Wayland session runs the window natively
# rather than through XWayland). The icon and the glyphs are PNG drawn at build time, read without a plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland")
include(CPack)
