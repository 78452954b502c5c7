# Run at install time, before anything is copied: records which of the
# folders the install is about to put files in do not exist yet, up to the
# prefix itself, so that the uninstall removes exactly those (once empty)
# and never a folder that was there before.
#
# Set before: TAMARIND_INSTALL_FOLDERS (folders below the prefix) and
# TAMARIND_FOLDERS_RECORD (where to write the list; "_<component>" is added
# for an install of one component, as for its manifest).
cmake_path(SET root NORMALIZE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "(.)/+$" "\\1" root "${root}")
set(created "")
foreach(folder IN LISTS TAMARIND_INSTALL_FOLDERS)
  set(path "${root}/${folder}")
  while(NOT EXISTS "${path}")
    list(APPEND created "${path}")
    if(path STREQUAL root)
      break()
    endif()
    get_filename_component(path "${path}" DIRECTORY)
    string(LENGTH "${path}" length)
    string(LENGTH "${root}" root_length)
    if(length LESS root_length)
      break()
    endif()
  endwhile()
endforeach()
list(REMOVE_DUPLICATES created)
set(record "${TAMARIND_FOLDERS_RECORD}.txt")
if(CMAKE_INSTALL_COMPONENT)
  set(record "${TAMARIND_FOLDERS_RECORD}_${CMAKE_INSTALL_COMPONENT}.txt")
endif()
string(REPLACE ";" "\n" text "${created}")
file(WRITE "${record}" "${text}")
