# The player's documents against the program: Readme.txt and the manual page
# as the build lays them out, and the program's own --help.
tamarind_add_test(player_documents_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/player_documents_test.cpp
  LIBS window input)
target_compile_definitions(player_documents_tests PRIVATE
  TAMARIND_PROGRAM="$<TARGET_FILE:tamarind>"
  TAMARIND_README="${TAMARIND_APP_DIR}/Readme.txt"
  TAMARIND_MAN_PAGE="${CMAKE_BINARY_DIR}/packaging/pages/tamarind.6")
add_dependencies(player_documents_tests tamarind tamarind_documents)
