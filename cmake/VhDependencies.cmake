# Every outside library comes from a Debian 12 package installed by
# scripts/setup. Targets are wrapped as Vh::<name> so modules do not repeat
# the pkg-config plumbing.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET GLOBAL SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET GLOBAL SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET GLOBAL libsecret-1)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET GLOBAL glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)

add_library(Vh::SDL2 ALIAS PkgConfig::SDL2)
add_library(Vh::SDL2_image ALIAS PkgConfig::SDL2_IMAGE)
add_library(Vh::SDL2_ttf ALIAS PkgConfig::SDL2_TTF)
add_library(Vh::SDL2_mixer ALIAS PkgConfig::SDL2_MIXER)
add_library(Vh::curl ALIAS PkgConfig::CURL)
add_library(Vh::secret ALIAS PkgConfig::LIBSECRET)
add_library(Vh::GLESv2 ALIAS PkgConfig::GLESV2)
add_library(Vh::EGL ALIAS PkgConfig::EGL)

if(VH_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VH_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

find_path(VH_HTTPLIB_INCLUDE httplib.h)
if(VH_HTTPLIB_INCLUDE)
  add_library(vh_httplib INTERFACE)
  target_include_directories(vh_httplib SYSTEM INTERFACE ${VH_HTTPLIB_INCLUDE})
  target_link_libraries(vh_httplib INTERFACE Threads::Threads)
  # Debian ships httplib compiled, with TLS and compression switched on: its
  # header must see the same switches and the library must be linked.
  pkg_check_modules(CPPHTTPLIB QUIET IMPORTED_TARGET GLOBAL cpp-httplib)
  if(CPPHTTPLIB_FOUND)
    target_link_libraries(vh_httplib INTERFACE PkgConfig::CPPHTTPLIB)
  endif()
  add_library(Vh::httplib ALIAS vh_httplib)
endif()
