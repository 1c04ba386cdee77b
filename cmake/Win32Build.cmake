# The Windows program: the system's code against the real Win32 API, resources by windres.
# TINTAMO_ASSET_DIR is the folder where the native build's generators put the binary assets.
enable_language(RC)
tintamo_sources(system_sources ${TINTAMO_SYSTEM_DIRS})
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${TINTAMO_ASSET_DIR} -I${CMAKE_SOURCE_DIR}/src/resources")
add_executable(tintamo WIN32 ${system_sources} ${CMAKE_SOURCE_DIR}/src/resources/tintamo.rc)
target_include_directories(tintamo PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tintamo PRIVATE -Wno-unknown-pragmas)
target_link_options(tintamo PRIVATE -static -static-libgcc -static-libstdc++)
target_link_libraries(tintamo PRIVATE ddraw dxguid winmm comdlg32 shell32 gdi32 user32 kernel32)
set_target_properties(tintamo PROPERTIES OUTPUT_NAME tintamo SUFFIX .exe)

# The Start-menu launcher of the Windows installer (packaging/windows): no part of the system,
# plain Win32 over shell32 for the user's folder.
add_executable(tintamo-launcher WIN32 ${CMAKE_SOURCE_DIR}/packaging/windows/launcher.c
  ${CMAKE_SOURCE_DIR}/packaging/windows/launcher.rc)
target_link_options(tintamo-launcher PRIVATE -static -static-libgcc)
target_link_libraries(tintamo-launcher PRIVATE shell32 user32 kernel32)
