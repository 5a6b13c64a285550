# What `cmake --install` and the Debian package put where (GNU install folders): the
# programs, the manual pages and completions written by ondrak-docgen, the desktop entry,
# AppStream data, icons, the catalog file type and the HTML manual.
set(ondrak_doc_dir ${PROJECT_BINARY_DIR}/doc)
set(ondrak_data_dir ${PROJECT_BINARY_DIR}/data)

install(TARGETS ondrak-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ondrak_doc_dir}/ondrak-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ondrak_doc_dir}/completions/ondrak-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${ondrak_doc_dir}/completions/_ondrak-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${ondrak_doc_dir}/completions/ondrak-cli.fish
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)

install(FILES data/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(data/changelog ${ondrak_data_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${ondrak_data_dir}/changelog.gz
  COMMAND gzip -9nf -k ${ondrak_data_dir}/changelog
  DEPENDS ${ondrak_data_dir}/changelog)
add_custom_target(ondrak_changelog ALL DEPENDS ${ondrak_data_dir}/changelog.gz)
install(FILES ${ondrak_data_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(NOT TARGET ondrak)
  include(CPack)
  return()
endif()

install(TARGETS ondrak RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ondrak-cli-paint RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ondrak)
install(FILES ${ondrak_doc_dir}/ondrak.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/org.ondrak.Ondrak.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
string(TIMESTAMP ONDRAK_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(data/org.ondrak.Ondrak.metainfo.xml.in ${ondrak_data_dir}/org.ondrak.Ondrak.metainfo.xml @ONLY)
install(FILES ${ondrak_data_dir}/org.ondrak.Ondrak.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/ondrak-catalog.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ondrak.xml)
install(DIRECTORY docs/manual/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)

# Icons: the SVG as it is, and PNG renderings for the desktops that want fixed sizes.
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES src/resources/ondrak.svg DESTINATION ${hicolor}/scalable/apps)
install(FILES src/resources/catalog.svg DESTINATION ${hicolor}/scalable/mimetypes
  RENAME application-x-ondrak-catalog.svg)
find_program(ONDRAK_RSVG rsvg-convert)
if(ONDRAK_RSVG)
  set(ondrak_pngs)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${ondrak_data_dir}/icons/${size}/ondrak.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ondrak_data_dir}/icons/${size}
      COMMAND ${ONDRAK_RSVG} -w ${size} -h ${size} -o ${png} ${PROJECT_SOURCE_DIR}/src/resources/ondrak.svg
      DEPENDS ${PROJECT_SOURCE_DIR}/src/resources/ondrak.svg)
    list(APPEND ondrak_pngs ${png})
    install(FILES ${png} DESTINATION ${hicolor}/${size}x${size}/apps)
  endforeach()
  add_custom_target(ondrak_icons ALL DEPENDS ${ondrak_pngs})
endif()

# The Debian package (scripts/package.sh): dependencies found by dpkg-shlibdeps, plus what
# the program loads at run time without linking it: the fonts its reports are laid out
# with, the Qt plugins for images, icons and the offscreen platform, and the tools it runs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondrak)
set(CPACK_PACKAGE_VENDOR "Ondrak")
set(CPACK_PACKAGE_CONTACT "Ondrak developers <dev@ondrak.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk cataloguer: find files without the media")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Ondrak scans hard disks, USB sticks, CDs and DVDs or their images,\nnetwork shares and single folders into catalog files, then browses,\nsearches and reports on them offline. Archives are listed as folders.\nondrak-cli does every job headless, for scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-qpa-plugins, qt6-image-formats-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, udisks2")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ondrak.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
