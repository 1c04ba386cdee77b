# Installing the native program (cmake --install, GNUInstallDirs), the Debian package (CPack,
# target package_deb), the Windows zip (target windows_zip) and installer (target windows_msi).
#   bin/tintamo                      launcher: runs the program in $XDG_DATA_HOME/tintamo
#   bin/tintamo-page                 the page tool
#   libexec/tintamo/tintamo          the program
#   share/tintamo/                   the six fresh pages, kroma7.mid and the settings file tintamo.ini
#   share/applications/, share/icons/hicolor/NxN/apps/   the menu entry and its icon
include(GNUInstallDirs)

set(TINTAMO_VERSION 1.0.0)
set(TINTAMO_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tintamo)
set(TINTAMO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tintamo)
set(TINTAMO_FRESH_FILES compgam.tn7 dollhous.tn7 farmset.tn7 stuffed.tn7 tricycle.tn7 buy_me7.tn7
  kroma7.mid tintamo.ini)
set(TINTAMO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(package_dir ${CMAKE_SOURCE_DIR}/packaging)

add_subdirectory(${CMAKE_SOURCE_DIR}/tools/page ${CMAKE_BINARY_DIR}/tools/page)

# The launcher finds the program and the fresh files relative to itself, so that the
# installed tree can be moved (cmake --install --prefix anywhere).
file(RELATIVE_PATH TINTAMO_REL_DATA /${CMAKE_INSTALL_BINDIR} /${TINTAMO_DATA_DIR})
file(RELATIVE_PATH TINTAMO_REL_PROGRAM /${CMAKE_INSTALL_BINDIR} /${TINTAMO_PROGRAM_DIR}/tintamo)
configure_file(${package_dir}/tintamo.in ${CMAKE_BINARY_DIR}/launcher/tintamo @ONLY)

add_executable(icon_png ${package_dir}/icon_png.cpp ${CMAKE_SOURCE_DIR}/tools/assets/art_cursor_icon.cpp)
target_link_libraries(icon_png PRIVATE asset_draw)
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${icon_dir}/icons.stamp
  COMMAND icon_png ${icon_dir} ${TINTAMO_ICON_SIZES}
  COMMAND ${CMAKE_COMMAND} -E touch ${icon_dir}/icons.stamp
  DEPENDS icon_png COMMENT "Drawing the desktop icons" VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${icon_dir}/icons.stamp)

install(TARGETS tintamo RUNTIME DESTINATION ${TINTAMO_PROGRAM_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/tintamo DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET tintamo-page)
  install(TARGETS tintamo-page RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
foreach(name ${TINTAMO_FRESH_FILES})
  install(FILES ${PLAY_DIR}/${name} DESTINATION ${TINTAMO_DATA_DIR})
endforeach()
install(FILES ${package_dir}/tintamo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${TINTAMO_ICON_SIZES})
  install(FILES ${icon_dir}/${size}x${size}/tintamo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The Debian package: the same install under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintamo)
set(CPACK_PACKAGE_VERSION ${TINTAMO_VERSION})
set(CPACK_PACKAGE_VENDOR "Tintamo team")
set(CPACK_PACKAGE_CONTACT "Tintamo team <tintamo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring program for young children")
set(CPACK_PACKAGE_DESCRIPTION "A full-screen colouring program for young children: pick one of 224 colours\n and click inside an area of a line drawing. Six pages, clear, print, music.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Found at run time rather than linked: the General MIDI sound font, the Arial-like fonts and
# libcups (loaded when a printer is first used), which the library scan does not see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-liberation, libcups2")
set(CPACK_STRIP_FILES ON)
# cpack itself builds nothing (it would build every target, one at a time); the package target
# builds what the package holds, as parallel as the build is asked to run, and then packs it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
add_custom_target(package_deb
  COMMAND ${CMAKE_CPACK_COMMAND} --config CPackConfig.cmake -B ${CMAKE_BINARY_DIR}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} COMMENT "Packing the Debian package" VERBATIM)
add_dependencies(package_deb tintamo desktop_icons play_files)
if(TARGET tintamo-page)
  add_dependencies(package_deb tintamo-page)
endif()

# The Windows zip: tintamo.exe, the six pages, the music, the settings file and a read-me, in one folder.
if(TARGET tintamo_win32)
  set(zip_root ${CMAKE_BINARY_DIR}/zip)
  set(zip_file ${CMAKE_BINARY_DIR}/tintamo-windows.zip)
  set(zip_inputs)
  foreach(name ${TINTAMO_FRESH_FILES})
    list(APPEND zip_inputs ${PLAY_DIR}/${name})
  endforeach()
  add_custom_command(OUTPUT ${zip_file}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_root}/Tintamo
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/win32/tintamo.exe ${zip_inputs} ${zip_root}/Tintamo
    COMMAND ${CMAKE_COMMAND} -E copy ${package_dir}/README-windows.txt ${zip_root}/Tintamo/README.txt
    COMMAND ${CMAKE_COMMAND} -E chdir ${zip_root} ${CMAKE_COMMAND} -E tar cf ${zip_file} --format=zip Tintamo
    DEPENDS tintamo_win32 ${CMAKE_BINARY_DIR}/win32/tintamo.exe play_files ${package_dir}/README-windows.txt
    COMMENT "Packing tintamo-windows.zip" VERBATIM)
  add_custom_target(windows_zip ALL DEPENDS ${zip_file})
endif()

# The Windows installer: per machine into Program Files\Tintamo, the fresh files in its folder
# "fresh", a Start-menu entry that starts the launcher (packaging/windows/launcher.c).
find_program(WIXL wixl)
if(TARGET tintamo_win32 AND WIXL)
  set(TINTAMO_MSI_UPGRADE_CODE 4d018d8b-87e5-4896-9aaf-69a859c3c7fb)  # the same for every version
  # One product code a version, so that pushing a package again finds it installed. Windows
  # refuses a rebuilt package of an installed version: a release needs a new TINTAMO_VERSION.
  string(UUID msi_product_code NAMESPACE ${TINTAMO_MSI_UPGRADE_CODE} NAME ${TINTAMO_VERSION} TYPE SHA1)
  # wixl takes no absolute source paths: they are relative to the folder of the .wxs.
  set(msi_dir ${CMAKE_BINARY_DIR}/msi)
  set(win32_dir ${CMAKE_BINARY_DIR}/win32)
  set(msi_readme ${msi_dir}/README.txt)
  configure_file(${package_dir}/windows/README-installed.txt.in ${msi_readme} @ONLY)
  file(RELATIVE_PATH TINTAMO_MSI_WIN32_DIR ${msi_dir} ${win32_dir})
  file(RELATIVE_PATH TINTAMO_MSI_ICON ${msi_dir} ${ASSET_DIR}/TNTIcon.ico)
  file(RELATIVE_PATH msi_play_dir ${msi_dir} ${PLAY_DIR})
  set(TINTAMO_MSI_FRESH_COMPONENTS)
  set(TINTAMO_MSI_FRESH_REFS)
  set(msi_inputs)
  foreach(name ${TINTAMO_FRESH_FILES})
    string(APPEND TINTAMO_MSI_FRESH_COMPONENTS "            <Component Id=\"fresh_${name}\" Guid=\"*\">\n"
      "              <File Id=\"fresh_${name}\" Name=\"${name}\" Source=\"${msi_play_dir}/${name}\" KeyPath=\"yes\"/>\n"
      "            </Component>\n")
    string(APPEND TINTAMO_MSI_FRESH_REFS "      <ComponentRef Id=\"fresh_${name}\"/>\n")
    list(APPEND msi_inputs ${PLAY_DIR}/${name})
  endforeach()
  set(msi_source ${msi_dir}/tintamo.wxs)
  set(msi_file ${CMAKE_BINARY_DIR}/tintamo-${TINTAMO_VERSION}.msi)
  configure_file(${package_dir}/windows/tintamo.wxs.in ${msi_source} @ONLY)
  add_custom_command(OUTPUT ${msi_file}
    COMMAND ${WIXL} -a x86 -D Version=${TINTAMO_VERSION} -D ProductCode=${msi_product_code}
            -o ${msi_file} tintamo.wxs
    WORKING_DIRECTORY ${msi_dir}
    DEPENDS tintamo_win32 ${win32_dir}/tintamo.exe ${win32_dir}/tintamo-launcher.exe
            play_files ${msi_inputs} assets ${ASSET_DIR}/TNTIcon.ico ${msi_readme} ${msi_source}
    COMMENT "Building tintamo-${TINTAMO_VERSION}.msi" VERBATIM)
  add_custom_target(windows_msi ALL DEPENDS ${msi_file})
elseif(TARGET tintamo_win32)
  message(STATUS "wixl not found: the Windows installer (target windows_msi) is not built")
endif()
