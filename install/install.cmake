# What an installed program brings along, under the prefix: bin/<program>,
# the data files in share/velmork/ (INSTALL_DATA_DIR, which the programs
# find from their own place), a desktop entry and icon each and a manual
# page each; CPack makes a .deb of the same.
set(INSTALL_FOLDER ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS ${PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(installed_data)
foreach(program ${PROGRAMS})
  list(APPEND installed_data ${PROGRAM_${program}_DATA})
endforeach()
list(REMOVE_DUPLICATES installed_data)
list(TRANSFORM installed_data PREPEND ${CMAKE_SOURCE_DIR}/data/)
install(FILES ${installed_data} DESTINATION ${INSTALL_DATA_DIR})

# The desktop menu's category of each program (the freedesktop.org list).
set(DESKTOP_CATEGORIES_velmork Game,LogicGame)
set(DESKTOP_CATEGORIES_pixo Graphics,2DGraphics,Viewer)
set(DESKTOP_CATEGORIES_default Graphics,2DGraphics)

set(ICONS ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
add_executable(man_page ${INSTALL_FOLDER}/man_page.cpp pc/emu/frontend/help.cpp)
target_link_libraries(man_page PRIVATE pcemu)
set(man_pages)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(program ${PROGRAMS})
  set(page ${CMAKE_BINARY_DIR}/man/${program}.6.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND man_page ${program} "${PROGRAM_${program}_TEXT}" | gzip -9n > ${page}
    DEPENDS man_page VERBATIM)
  list(APPEND man_pages ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

  if(EXISTS ${INSTALL_FOLDER}/icons/${program}.png)
    install(FILES ${INSTALL_FOLDER}/icons/${program}.png DESTINATION ${ICONS}/256x256/apps)
  else()  # a program without its own icon has the page's
    install(FILES web/icon-512.png DESTINATION ${ICONS}/512x512/apps RENAME ${program}.png)
  endif()

  # Its desktop entry is written at install time, when the prefix is known
  # (cmake --install --prefix, CPack's /usr).
  set(categories ${DESKTOP_CATEGORIES_${program}})
  if(NOT categories)
    set(categories ${DESKTOP_CATEGORIES_default})
  endif()
  install(CODE "
    set(name ${program})
    set(about \"${PROGRAM_${program}_TEXT}\")
    set(categories ${categories})
    set(template \"${INSTALL_FOLDER}/program.desktop.in\")
    set(entry \"${CMAKE_BINARY_DIR}/desktop/${program}.desktop\")
    set(bin ${CMAKE_INSTALL_BINDIR})
    set(applications ${CMAKE_INSTALL_DATADIR}/applications)
    include(\"${INSTALL_FOLDER}/desktop_entry.cmake\")")
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

# What a package's documentation folder must hold.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog} COMMAND gzip -9n < ${INSTALL_FOLDER}/changelog > ${changelog}
  DEPENDS ${INSTALL_FOLDER}/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${INSTALL_FOLDER}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmork)

# The .deb: cpack -G DEB in the build folder (./run deb, after its build).
# Packing builds nothing itself, so that the test that packs never rebuilds
# a program another test is running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME velmork)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Velmork team <velmork@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "matchstick game and three demos of a 640x480 DOS graphics library")
set(CPACK_PACKAGE_DESCRIPTION "velmork, a matchstick game, and ringdemo, pixo (a PCX viewer) and
colortest: four MS-DOS programs on one graphics library, run on an
emulated PC in a window.")
# Section misc, not games: lintian wants a games package's programs in
# /usr/games, and these stay in bin/ under every prefix.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
include(CPack)
