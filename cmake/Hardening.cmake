# The hardening Debian builds its own packages with, taken from dpkg-buildflags so it follows the
# distribution: fortified functions, stack protector, format checks, full RELRO with immediate
# binding, position-independent executables. The build type keeps choosing the optimisation and
# the debug information. Only native Linux builds get it: these are ELF and glibc flags, which a
# cross toolchain (MinGW) and the sanitizer builds have no use for.
option(VOSTREL_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" OFF)

if(NOT VOSTREL_HARDENING)
  return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  message(STATUS "Hardening flags skipped: they are for native Linux builds")
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(FATAL_ERROR "VOSTREL_HARDENING needs dpkg-buildflags (Debian package dpkg-dev)")
endif()

function(vostrel_buildflags Variable Out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_${Variable}_MAINT_STRIP=-g -O2"
            ${DPKG_BUILDFLAGS} --get ${Variable}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE Flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(Flags UNIX_COMMAND "${Flags}")
  set(${Out} ${Flags} PARENT_SCOPE)
endfunction()

vostrel_buildflags(CPPFLAGS _cppflags)
vostrel_buildflags(CXXFLAGS _cxxflags)
vostrel_buildflags(LDFLAGS _ldflags)
add_compile_options(${_cppflags} ${_cxxflags})
add_link_options(${_ldflags})

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
message(STATUS "Hardening flags: ${_cppflags} ${_cxxflags} | ${_ldflags} | PIE")
