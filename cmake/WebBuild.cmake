# The browser program: the system's code and w32/ on the web driver, built by Debian's emscripten
# into TINTAMO_WEB_DIR with the page around it (w32/drv/web/site/), the fresh pages and the song
# (TINTAMO_PLAY_DIR), the sound font and the synth's scripts (TINTAMO_NODE_MODULES).
# TINTAMO_RESOURCE_TABLE is the native build's compiled resource table, TINTAMO_LANGUAGE_DIR the
# files of its resources in other languages (served as lang/), TINTAMO_FONT_TABLE its glyphs,
# TINTAMO_ICON_DIR its icons.
set(web_dir ${CMAKE_SOURCE_DIR}/w32/drv/web)

tintamo_sources(system_sources ${TINTAMO_SYSTEM_DIRS})
tintamo_w32_sources(w32_sources DRIVERS web FILES ${W32_WEB_FILES} kernel32/entry.cpp codec/packed_data.cpp)

# The page tool's import without its picture readers: the browser decodes the drawing.
set(page_import_sources ${CMAKE_SOURCE_DIR}/tools/page/page_import.cpp ${CMAKE_SOURCE_DIR}/tools/page/ink_clean.cpp
  ${CMAKE_SOURCE_DIR}/tools/page/ink_gaps.cpp
  ${CMAKE_SOURCE_DIR}/tools/page/web_import.cpp ${CMAKE_SOURCE_DIR}/tools/assets/page_ink.cpp
  ${CMAKE_SOURCE_DIR}/tools/assets/bitmap_files.cpp)

add_executable(tintamo ${system_sources} ${w32_sources} ${page_import_sources} ${TINTAMO_RESOURCE_TABLE} ${TINTAMO_FONT_TABLE})
target_include_directories(tintamo PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/w32/include ${CMAKE_SOURCE_DIR}/w32
  ${CMAKE_SOURCE_DIR}/tools/page ${CMAKE_SOURCE_DIR}/tools/assets)
target_compile_options(tintamo PRIVATE -Wno-unknown-pragmas -Wno-unused-parameter -Os)
# Data starts at 64 KiB: no pointer may look like an integer resource name (MAKEINTRESOURCE).
target_link_options(tintamo PRIVATE -Os -sGLOBAL_BASE=65536 -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=[callMain]
  "SHELL:--pre-js ${web_dir}/site/words.js" "SHELL:--pre-js ${web_dir}/site/host.js" "SHELL:--pre-js ${web_dir}/site/import.js"
  "SHELL:--pre-js ${web_dir}/site/settings.js" "SHELL:--js-library ${web_dir}/fsync.js")
set_target_properties(tintamo PROPERTIES OUTPUT_NAME tintamo SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${TINTAMO_WEB_DIR} LINK_DEPENDS "${web_dir}/site/words.js;${web_dir}/site/host.js;${web_dir}/site/import.js;${web_dir}/site/settings.js;${web_dir}/fsync.js")

# The page, the files the program starts with, the music's synth and sound font, the icons.
file(GLOB site_files CONFIGURE_DEPENDS ${web_dir}/site/*)
list(REMOVE_ITEM site_files ${web_dir}/site/words.js ${web_dir}/site/host.js ${web_dir}/site/import.js ${web_dir}/site/settings.js ${web_dir}/site/sw.js)
file(GLOB play_files ${TINTAMO_PLAY_DIR}/*)
# The names the page seeds the stored folder with on the first visit.
set(play_names)
foreach(file ${play_files})
  get_filename_component(name ${file} NAME)
  list(APPEND play_names "\"${name}\"")
endforeach()
list(JOIN play_names ", " play_names)
file(WRITE ${CMAKE_BINARY_DIR}/files.json "[${play_names}]\n")
set(synth_dir ${TINTAMO_NODE_MODULES}/js-synthesizer)
set(soundfont /usr/share/sounds/sf2/TimGM6mb.sf2)
add_custom_target(web_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TINTAMO_WEB_DIR}/files ${TINTAMO_WEB_DIR}/synth
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TINTAMO_LANGUAGE_DIR} ${TINTAMO_WEB_DIR}/lang
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${site_files} ${TINTAMO_WEB_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${play_files} ${CMAKE_BINARY_DIR}/files.json ${TINTAMO_WEB_DIR}/files
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${synth_dir}/externals/libfluidsynth-2.4.6.js
          ${synth_dir}/dist/js-synthesizer.worklet.min.js
          ${synth_dir}/externals/LICENSE.fluidsynth.txt ${soundfont} ${TINTAMO_WEB_DIR}/synth
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TINTAMO_ICON_DIR}/128x128/tintamo.png ${TINTAMO_WEB_DIR}/icon-128.png
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TINTAMO_ICON_DIR}/256x256/tintamo.png ${TINTAMO_WEB_DIR}/icon-256.png
  VERBATIM)

# The service worker, with the release of the files above stamped in once they are all built.
add_custom_target(web_release ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${web_dir}/site/sw.js -DWEB_DIR=${TINTAMO_WEB_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WebRelease.cmake
  VERBATIM)
add_dependencies(web_release web_site tintamo)
