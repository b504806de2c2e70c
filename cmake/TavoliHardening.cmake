# Debian's hardening flags for every build that is neither the sanitizer's nor the fuzzers':
# fortified calls, a stack protector, read-only relocations bound at start (relro, now) and
# position-independent programs, as dpkg-buildflags gives them with hardening=+all.
option(TAVOLI_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(TAVOLI_HARDENING AND NOT TAVOLI_SANITIZE AND NOT TAVOLI_FUZZ
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # CMake places -fPIE/-pie itself (programs) and -fPIC (plugins); the optimisation and
      # debug levels are the build type's.
      list(FILTER flags EXCLUDE REGEX "^(-fPIE|-pie|-O[0-9s]?|-g)$")
      set(hardening_${kind} ${flags})
    endforeach()
    add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
    add_link_options(${hardening_LDFLAGS})
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
  endif()
endif()
