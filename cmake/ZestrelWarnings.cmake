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

# Adds a static library of one area with its explicit source list.
function(zestrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zestrel_settings ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
