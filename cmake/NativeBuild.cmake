# The native Linux program: the system's code linked with our own Win32 subset in w32/.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11 xext)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft freetype2 fontconfig)
find_library(CUPS_LIBRARY cups REQUIRED)
find_package(Threads REQUIRED)

option(TINTAMO_WITH_WIN32 "Also build tintamo.exe with the i686 MinGW cross compiler" ON)

set(ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(PLAY_DIR ${CMAKE_BINARY_DIR}/play)
file(MAKE_DIRECTORY ${ASSET_DIR} ${PLAY_DIR})

# Host tools: the asset generators (target `assets`) and the resource compiler (target `resources`,
# an object library holding every resource of src/resources/tintamo.rc).
add_subdirectory(tools)

# The Win32 subset. entry.cpp holds main() and goes into the program only.
file(GLOB_RECURSE w32_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/w32/*.cpp)
list(FILTER w32_sources EXCLUDE REGEX "/kernel32/entry\\.cpp$")
add_library(w32 STATIC ${w32_sources})
target_include_directories(w32 PUBLIC ${CMAKE_SOURCE_DIR}/w32/include PRIVATE ${CMAKE_SOURCE_DIR}/w32)
target_compile_options(w32 PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_link_libraries(w32 PUBLIC PkgConfig::SDL2 PkgConfig::X11 PkgConfig::FLUIDSYNTH PkgConfig::CAIRO
  ${CUPS_LIBRARY} Threads::Threads ${CMAKE_DL_LIBS} rt)

# The system itself.
tintamo_sources(system_sources ${TINTAMO_SYSTEM_DIRS})
add_library(tintamo_system STATIC ${system_sources})
target_include_directories(tintamo_system PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(tintamo_system PRIVATE -Wall -Wno-unknown-pragmas)
target_link_libraries(tintamo_system PUBLIC w32)

add_executable(tintamo ${CMAKE_SOURCE_DIR}/w32/kernel32/entry.cpp)
target_include_directories(tintamo PRIVATE ${CMAKE_SOURCE_DIR}/w32)
target_link_libraries(tintamo PRIVATE tintamo_system resources w32)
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
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS assets)
elseif(TINTAMO_WITH_WIN32)
  message(WARNING "i686-w64-mingw32-g++ not found: tintamo.exe is not built")
endif()

enable_testing()
add_subdirectory(tests)
