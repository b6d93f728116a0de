# Fails when a source file includes a header of a layer it must not see.
set(rules
  "engine|#include [<\"](game/|SDL|GL/|EGL/)"
  "game|#include [<\"](platform/|SDL|GL/|EGL/)"
  "platform|#include [<\"](engine/|game/)")
set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(SUBLIST parts 1 -1 pattern_parts)
  list(JOIN pattern_parts "|" pattern)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" hits REGEX "${pattern}")
    if(hits)
      list(APPEND failures "${f}: ${hits}")
    endif()
  endforeach()
endforeach()

# Inside game/ the floors build on one another, left to right: each floor may
# include the game folders of its row and no other. Every game folder needs a
# row; rows for subfolders narrow their floor's (the save record knows nothing
# of the achievements that listen to it). The game's tests keep to their
# floor's row too.
set(game_rows
  "shared|shared"
  "progress|shared progress"
  "progress/stats|shared progress/stats"
  "progress/save|shared progress/stats progress/save"
  "progress/achievements|shared progress/stats progress/save progress/achievements"
  "progress/scores|shared progress/stats progress/save progress/scores"
  "ui|shared progress ui"
  "play|shared progress ui play"
  "menus|shared progress ui play menus"
  "app|shared progress ui play menus app")
foreach(root IN ITEMS game tests/game)
  set(game_row_names "")
  foreach(row IN LISTS game_rows)
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 folder)
    list(GET parts 1 allowed_text)
    string(REPLACE " " ";" allowed "${allowed_text}")
    list(APPEND game_row_names "${folder}")
    file(GLOB_RECURSE files "${SOURCE_DIR}/${root}/${folder}/*.h" "${SOURCE_DIR}/${root}/${folder}/*.cpp")
    foreach(f IN LISTS files)
      file(STRINGS "${f}" hits REGEX "#include [<\"]game/")
      foreach(hit IN LISTS hits)
        string(REGEX REPLACE ".*#include [<\"]game/(.*)/[^/]*[\">].*" "\\1" included "${hit}")
        set(permitted FALSE)
        foreach(prefix IN LISTS allowed)
          if(included STREQUAL prefix OR included MATCHES "^${prefix}/")
            set(permitted TRUE)
          endif()
        endforeach()
        if(NOT permitted)
          list(APPEND failures "${f}: ${hit} (${root}/${folder} builds only on: ${allowed_text})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  file(GLOB game_entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/${root}" "${SOURCE_DIR}/${root}/*")
  foreach(entry IN LISTS game_entries)
    list(FIND game_row_names "${entry}" at)
    if(IS_DIRECTORY "${SOURCE_DIR}/${root}/${entry}" AND at EQUAL -1)
      list(APPEND failures "${root}/${entry}: a game folder without a row in the layering check")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Layering broken:\n${text}")
endif()
message(STATUS "Layering holds")
