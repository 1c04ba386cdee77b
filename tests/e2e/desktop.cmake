# The desktop side: the install, the launcher, the Debian package, any screen size, the Windows
# zip run from a folder of its own under Wine, and the Windows installer. Included from this
# folder's CMakeLists.
foreach(what install launcher package readme)
  add_test(NAME e2e_desktop_${what}
           COMMAND ${SYSTEM_PYTHON} ${e2e_dir}/desktop_install.py ${CMAKE_BINARY_DIR} ${what})
  set_tests_properties(e2e_desktop_${what} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
# cpack works in the build folder's _CPack_Packages.
set_tests_properties(e2e_desktop_package e2e_desktop_readme PROPERTIES RESOURCE_LOCK cpack)

foreach(size 800x600 1024x768 1366x768 1920x1080 3840x2160)
  add_test(NAME e2e_desktop_screen_${size}
           COMMAND ${SYSTEM_PYTHON} ${e2e_dir}/desktop_screen.py ${CMAKE_BINARY_DIR} ${size})
  set_tests_properties(e2e_desktop_screen_${size} PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()

add_test(NAME e2e_desktop_zip_wine COMMAND ${SYSTEM_PYTHON} ${e2e_dir}/desktop_zip.py ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_desktop_zip_wine PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300
  RESOURCE_LOCK wine_prefix)

# A Wine prefix of its own (build/wine-msi), made afresh by each run.
add_test(NAME e2e_desktop_msi_wine COMMAND ${SYSTEM_PYTHON} ${e2e_dir}/desktop_msi.py ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_desktop_msi_wine PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
