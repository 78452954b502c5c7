# tamarind_add_test(<name> SOURCES <files...> LIBS <targets...>)
#
# A GoogleTest executable that is not part of `all`; the target
# `tamarind_tests` builds every one of them and ctest runs them.
if(CMAKE_CROSSCOMPILING)
  # No GoogleTest of the target system to find: Debian's sources of it,
  # built with the rest (GTest::gtest and the others are its own aliases).
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()

if(NOT TARGET tamarind_tests)
  add_custom_target(tamarind_tests)
endif()

function(tamarind_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(tamarind_tests ${name})
  add_test(NAME ${name} COMMAND ${name})
  # No session bus here: left to itself, libdbus forks a helper to find one
  # (Qt's accessibility bridge asks at the first label), and under
  # AddressSanitizer a child forked beside running threads can spin for
  # ever on the allocator's lock, leaving the program waiting on its pipe.
  # A bus address that does not answer fails at once, with no fork.
  set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION
                       "DBUS_SESSION_BUS_ADDRESS=set:unix:path=/nonexistent/tamarind-tests-bus")
endfunction()
