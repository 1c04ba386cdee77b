# The browser program (target `web`, folder build/web), built by a nested CMake run with Debian's
# emscripten from the native build's assets, resource table and glyphs.
set(WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(WEB_NODE_MODULES ${CMAKE_SOURCE_DIR}/w32/drv/web/node_modules)
set(EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(web_missing)
if(NOT EXISTS ${EMSCRIPTEN_TOOLCHAIN})
  set(web_missing "Debian's emscripten")
  set(web_needed ${EMSCRIPTEN_TOOLCHAIN})
elseif(NOT EXISTS ${WEB_NODE_MODULES}/js-synthesizer/package.json)
  set(web_missing "js-synthesizer (npm ci in w32/drv/web)")
  set(web_needed ${WEB_NODE_MODULES}/js-synthesizer/package.json)
elseif(NOT EXISTS /usr/share/sounds/sf2/TimGM6mb.sf2)
  set(web_missing "the TimGM6mb sound font")
  set(web_needed /usr/share/sounds/sf2/TimGM6mb.sf2)
endif()

if(NOT TINTAMO_WITH_WEB)
  return()
endif()
if(web_missing)
  # Installed since: configured again and built.
  add_custom_target(web COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DNEEDED=${web_needed}
    "-DMISSING=${web_missing}" -P ${CMAKE_SOURCE_DIR}/cmake/WebConfigureAgain.cmake VERBATIM)
  message(STATUS "The browser program is not built: ${web_missing} is missing")
  return()
endif()

include(ExternalProject)
cmake_host_system_information(RESULT web_jobs QUERY NUMBER_OF_LOGICAL_CORES)
if(web_jobs GREATER 8)
  set(web_jobs 8)
endif()
# emscripten's tools run on Debian's node, which finds their modules only through NODE_PATH.
set(web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
ExternalProject_Add(web_program
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-program
  CMAKE_COMMAND ${web_env} ${CMAKE_COMMAND}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
             -DTINTAMO_WEB_DIR=${WEB_DIR} -DTINTAMO_PLAY_DIR=${PLAY_DIR} -DTINTAMO_WERROR=${TINTAMO_WERROR}
             -DTINTAMO_RESOURCE_TABLE=${CMAKE_BINARY_DIR}/generated/resources_packed.cpp
             -DTINTAMO_LANGUAGE_DIR=${CMAKE_BINARY_DIR}/generated/lang
             -DTINTAMO_FONT_TABLE=${CMAKE_BINARY_DIR}/generated/glyphs.cpp
             -DTINTAMO_ICON_DIR=${CMAKE_BINARY_DIR}/icons -DTINTAMO_NODE_MODULES=${WEB_NODE_MODULES}
  BUILD_COMMAND ${web_env} ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel ${web_jobs}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS resources_packed play_files desktop_icons glyph_table)
add_custom_target(web DEPENDS web_program)
