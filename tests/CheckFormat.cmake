# Fails when a source file differs from what .clang-format makes of it.
set(files "")
foreach(folder engine game platform tools tests bench)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror ${files}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Formatting differs from .clang-format (run tools/format):\n${errors}")
endif()
message(STATUS "Formatting holds")
