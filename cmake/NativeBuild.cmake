# The native Linux program: the system's code linked with our own Win32 subset in w32/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2 fontconfig)
# libcups is loaded when a printer is first used (w32/drv/sdl/print_cups.cpp); only its headers here.
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
find_package(Threads REQUIRED)

option(TINTAMO_WITH_WIN32 "Also build tintamo.exe with the i686 MinGW cross compiler" ON)
option(TINTAMO_WITH_WEB "Also build the browser program (build/web) with Debian's emscripten" ON)

set(ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(PLAY_DIR ${CMAKE_BINARY_DIR}/play)
file(MAKE_DIRECTORY ${ASSET_DIR} ${PLAY_DIR})

# The codec of the browser build's data (w32/codec/), a library of its own below the DLL folders:
# the resource compiler packs with it, kernel32 and gdi32 unpack.
add_library(tintamo_codec STATIC ${CMAKE_SOURCE_DIR}/w32/codec/packed_data.cpp)
target_include_directories(tintamo_codec PUBLIC ${CMAKE_SOURCE_DIR}/w32)

# Host tools: the asset generators (target `assets`) and the resource compiler (target `resources`,
# an object library holding every resource of src/resources/tintamo.rc).
add_subdirectory(tools)

# The Win32 subset on the sdl and null drivers. entry.cpp holds main() and goes into each program.
tintamo_w32_sources(w32_sources DRIVERS sdl null FILES ${W32_NATIVE_FILES})
add_library(w32 STATIC ${w32_sources})
target_include_directories(w32 PUBLIC ${CMAKE_SOURCE_DIR}/w32/include PRIVATE ${CMAKE_SOURCE_DIR}/w32 ${CUPS_INCLUDE_DIR})
target_compile_options(w32 PRIVATE -Wno-unused-parameter)
target_link_libraries(w32 PUBLIC tintamo_codec PkgConfig::SDL2 PkgConfig::X11 PkgConfig::FLUIDSYNTH PkgConfig::CAIRO
  Threads::Threads ${CMAKE_DL_LIBS} rt)

# The system itself: a static library per subsystem, each over the ones before it in
# TINTAMO_SUBSYSTEMS. The bottom one, tintamo_process, holds the process-wide objects and the
# diagnostics that every subsystem may use. The static objects of the program (StaticObjects.cpp,
# one file so that they are built in one order) stay in the shell; they are the one thing a
# lower subsystem takes from it, so the program links the libraries as one group.
set(process_sources ${CMAKE_SOURCE_DIR}/src/shell/Process.cpp ${CMAKE_SOURCE_DIR}/src/shell/Diagnostics.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/Settings.cpp ${CMAKE_SOURCE_DIR}/src/shell/ButtonRecord.h)
add_library(tintamo_process STATIC ${process_sources})
set(below tintamo_process)
foreach(subsystem IN LISTS TINTAMO_SUBSYSTEMS)
  tintamo_sources(sources src/${subsystem})
  list(REMOVE_ITEM sources ${process_sources})
  add_library(tintamo_${subsystem} STATIC ${sources})
  target_link_libraries(tintamo_${subsystem} PUBLIC ${below})
  list(PREPEND below tintamo_${subsystem})
endforeach()
foreach(library ${below})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${library} PRIVATE -Wno-unknown-pragmas)
endforeach()
target_link_libraries(tintamo_process PUBLIC w32)
add_library(tintamo_system INTERFACE)
target_link_libraries(tintamo_system INTERFACE "$<LINK_GROUP:RESCAN,${below}>" w32)

add_executable(tintamo ${CMAKE_SOURCE_DIR}/w32/kernel32/entry.cpp)
target_include_directories(tintamo PRIVATE ${CMAKE_SOURCE_DIR}/w32)
# w32 comes in only after the system's libraries, so the layer's end of the shared data section
# links after the system's shared words.
target_link_libraries(tintamo PRIVATE tintamo_system resources)
add_dependencies(tintamo play_files)

# The Windows program, built by a nested CMake run with the cross toolchain.
find_program(MINGW_CXX i686-w64-mingw32-g++)
if(TINTAMO_WITH_WIN32 AND MINGW_CXX)
  include(ExternalProject)
  ExternalProject_Add(tintamo_win32
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/win32
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
               -DCMAKE_BUILD_TYPE=Release -DTINTAMO_ASSET_DIR=${ASSET_DIR}
               -DTINTAMO_WERROR=${TINTAMO_WERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS assets)
elseif(TINTAMO_WITH_WIN32)
  message(WARNING "i686-w64-mingw32-g++ not found: tintamo.exe is not built")
endif()

enable_testing()
add_subdirectory(tests)
