# What `cmake --install` lays out and the Debian package carries: the three programs, the
# help with its pictures, the desktop entry, the icon in the hicolor theme, the AppStream
# metainfo, the man pages and tavolictl's bash completion.
include(GNUInstallDirs)

set(packaging ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS tavoli tavolictl tavoli-phonesim tavoli-smsd
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# A stripped install (the package's) also drops the sections nothing runs with, as Debian's
# own packages do.
install(CODE "set(tavoli_objcopy \"${CMAKE_OBJCOPY}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP AND tavoli_objcopy)
    file(GLOB tavoli_binaries "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tavoli*"
         "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/*tavoli/*.so"
         "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/lib/*/tavoli/*.so")
    foreach(binary IN LISTS tavoli_binaries)
      execute_process(COMMAND "${tavoli_objcopy}" --remove-section=.comment
                              --remove-section=.note "${binary}")
    endforeach()
  endif()
]])

# The help opener looks here when the data folder holds no Tavoli.html.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tavoli)

install(FILES ${packaging}/lintian/tavoli DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
install(FILES ${packaging}/tavoli.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/io.github.tavoli.Tavoli.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/icons/tavoli.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${packaging}/icons/tavoli-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tavoli.png)
endforeach()
install(FILES ${packaging}/completion/tavolictl ${packaging}/completion/tavoli-phonesim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# Man pages and the Debian changelog go compressed, as Debian's policy wants them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${compressed_dir})
set(compressed_files)
foreach(page tavoli.1 tavolictl.1 tavoli-phonesim.1 tavoli-smsd.1 changelog)
  set(source ${packaging}/${page}.Debian)
  if(page MATCHES "\\.1$")
    set(source ${packaging}/man/${page})
  endif()
  add_custom_command(OUTPUT ${compressed_dir}/${page}.gz
                     COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${compressed_dir}/${page}.gz
                     DEPENDS ${source} VERBATIM)
  list(APPEND compressed_files ${compressed_dir}/${page}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed_files})
install(FILES ${compressed_dir}/tavoli.1.gz ${compressed_dir}/tavolictl.1.gz
              ${compressed_dir}/tavoli-phonesim.1.gz ${compressed_dir}/tavoli-smsd.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The gateway's service and its schema.
install(FILES ${packaging}/tavoli-smsd.service DESTINATION lib/systemd/system)
install(FILES ${PROJECT_SOURCE_DIR}/docs/smsd-schema.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${compressed_dir}/changelog.gz ${packaging}/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package (scripts/package): dependencies from the binaries, the sound font the
# melody player uses as a recommendation.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavoli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tavoli developers <tavoli@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "manager for GSM phones of the C35i class")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavoli manages a GSM phone, and the industrial GSM modules that speak the same\nAT commands, over a serial cable: phonebooks, calls lists, short messages, the\norganiser, contacts, logos, melodies, networks, locks and forwarding, with a\nSlovak user interface. It ships the desktop program, a command-line front end\nand a simulated phone.")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
