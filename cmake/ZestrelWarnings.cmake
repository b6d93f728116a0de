# Project-wide compile settings, applied through one interface target so that
# every library and test picks up the same warnings and sanitizer flags.
add_library(zestrel_settings INTERFACE)
target_compile_options(zestrel_settings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wsuggest-override
  -Wcast-align -Wformat=2 -Wundef)
if(ZESTREL_WERROR)
  target_compile_options(zestrel_settings INTERFACE -Werror)
endif()
if(ZESTREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZESTREL_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  # Coverage for libFuzzer in every library; the fuzz programs add its main.
  target_compile_options(zestrel_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zestrel_settings INTERFACE -fsanitize=address,undefined)
elseif(ZESTREL_SANITIZE)
  target_compile_options(zestrel_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zestrel_settings INTERFACE -fsanitize=address,undefined)
endif()

# Adds a static library of one area with its explicit source list. HEADERS
# names the headers without a source file of the same name; together with
# the headers beside the sources they are checked to compile on their own.
function(zestrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zestrel_settings ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})

  set(headers ${ARG_HEADERS})
  foreach(source IN LISTS ARG_SOURCES)
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header STREQUAL source AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      list(APPEND headers ${header})
    endif()
  endforeach()
  zestrel_check_headers(${name} ${headers})
endfunction()

# Compiles each header in a unit of its own that includes only it, so a
# header missing an include of its own fails the build.
function(zestrel_check_headers name)
  set(units "")
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${header})
    string(REGEX REPLACE "\\.h$" ".cpp" unit "${CMAKE_CURRENT_BINARY_DIR}/header_check/${header}")
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${path}\"\n" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  if(units)
    # Built with the settings of the target the headers belong to.
    add_library(${name}_header_check OBJECT ${units})
    target_include_directories(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_link_libraries(${name}_header_check PRIVATE $<TARGET_PROPERTY:${name},LINK_LIBRARIES>)
  endif()
endfunction()
