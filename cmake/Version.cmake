# The program's one version is project()'s; everything that shows it takes
# it from here: the release line of the dialogs ("Tamarind 5.0 - January
# 2027"), --version, the documents and manual pages, the Debian package, the
# AppStream release and the Windows resources and file names.
#
#   PROJECT_VERSION          5.0.0      --version, the packages' versions
#   TAMARIND_VERSION_SHORT   5.0        what a player reads
#   TAMARIND_RELEASE_DATE    2027-01-03 set beside project()
#   TAMARIND_RELEASE_MONTH   January 2027
#   TAMARIND_RELEASE_LINE    Tamarind 5.0 - January 2027
#
# C++ and Windows resource files include tamarind_version.h (target
# `version`), made from cmake/tamarind_version.h.in.
set(TAMARIND_VERSION_SHORT ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
if(NOT TAMARIND_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-[0-9][0-9]$")
  message(FATAL_ERROR "TAMARIND_RELEASE_DATE must be YYYY-MM-DD, not '${TAMARIND_RELEASE_DATE}'")
endif()
set(release_year ${CMAKE_MATCH_1})
math(EXPR release_month "${CMAKE_MATCH_2} - 1")
set(month_names January February March April May June July August September October November
                December)
list(GET month_names ${release_month} release_month_name)
set(TAMARIND_RELEASE_MONTH "${release_month_name} ${release_year}")
set(TAMARIND_RELEASE_LINE "Tamarind ${TAMARIND_VERSION_SHORT} - ${TAMARIND_RELEASE_MONTH}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/tamarind_version.h.in
               ${CMAKE_BINARY_DIR}/generated/tamarind_version.h @ONLY)
add_library(version INTERFACE)
target_include_directories(version INTERFACE ${CMAKE_BINARY_DIR}/generated)
