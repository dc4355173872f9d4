# The browser build's libraries, under the names the engine links on the
# desktop. Everything is static, built by scripts/web-deps.sh into WEB_DEPS_DIR.
set(web_lib "${WEB_DEPS_DIR}/lib")
set(web_inc "${WEB_DEPS_DIR}/include")

function(web_library name)  # web_library(<target> <archive>... [INCLUDE <dir>...])
  cmake_parse_arguments(arg "" "" "INCLUDE" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(archives)
  foreach(a ${arg_UNPARSED_ARGUMENTS})
    if(NOT EXISTS "${web_lib}/${a}")
      message(FATAL_ERROR "${web_lib}/${a} is missing: run scripts/web-deps.sh")
    endif()
    list(APPEND archives "${web_lib}/${a}")
  endforeach()
  set(includes "${web_inc}")
  foreach(i ${arg_INCLUDE})
    list(APPEND includes "${web_inc}/${i}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${archives}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

web_library(ZLIB::ZLIB libz.a)
web_library(PNG::PNG libpng16.a)
set_property(TARGET PNG::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
web_library(JPEG::JPEG libjpeg.a)
web_library(pugixml::pugixml libpugixml.a)
web_library(PkgConfig::MPG123 libmpg123.a)
web_library(PkgConfig::FREETYPE libfreetype.a INCLUDE freetype2)
set_property(TARGET PkgConfig::FREETYPE APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
web_library(PkgConfig::SDL2 libSDL2.a INCLUDE SDL2)

# GLES2 is emscripten's WebGL 1 mapping, linked by -lGL; no threads in the page.
add_library(PkgConfig::GLES2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::GLES2 PROPERTIES INTERFACE_LINK_LIBRARIES "-lGL")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
