# Removes what an install recorded: every file its manifest lists, the
# folders inside the run folder that this leaves empty, and then, deepest
# first, each folder the install created (InstallFolders.cmake) once it is
# empty. A folder that was there before the install stays.
#
#   cmake -DMANIFEST=<build>/install_manifest.txt -DFOLDERS=<build>/install_folders.txt
#         -DAPPDIR=lib/tamarind -P cmake/Uninstall.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "uninstall: ${MANIFEST} does not exist: nothing was installed from this build folder")
endif()
file(STRINGS "${MANIFEST}" installed)

set(removed 0)
set(app_folder "")
foreach(file IN LISTS installed)
  if(file MATCHES "^(.*/${APPDIR})/Config.ini$")
    set(app_folder "${CMAKE_MATCH_1}")
  endif()
  if(IS_DIRECTORY "${file}" AND NOT IS_SYMLINK "${file}")
    message(WARNING "uninstall: ${file} is a folder now; left alone")
  elseif(IS_SYMLINK "${file}" OR EXISTS "${file}")
    file(REMOVE "${file}")
    math(EXPR removed "${removed} + 1")
  endif()
endforeach()

# Removes `folder` when nothing is left in it.
function(remove_if_empty folder)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(NOT left)
      file(REMOVE_RECURSE "${folder}")
    endif()
  endif()
endfunction()

# The run folder's own subfolders (Graphics/Skin and the like), deepest
# first: a path sorts after every prefix of it.
if(app_folder AND IS_DIRECTORY "${app_folder}")
  file(GLOB_RECURSE inside LIST_DIRECTORIES true "${app_folder}/*")
  list(SORT inside ORDER DESCENDING)
  foreach(entry IN LISTS inside)
    remove_if_empty("${entry}")
  endforeach()
endif()

if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" created)
  list(SORT created ORDER DESCENDING)
  foreach(folder IN LISTS created)
    remove_if_empty("${folder}")
  endforeach()
endif()
message(STATUS "uninstall: removed ${removed} files listed in ${MANIFEST}")
