# The main window's commands, under the offscreen platform on the shipped skin.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
tamarind_add_test(commands_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/commands_test.cpp
  LIBS shell window qt_test_main)
set_target_properties(commands_tests PROPERTIES AUTOMOC ON)
set_tests_properties(commands_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_dependencies(commands_tests skin_files)
target_compile_definitions(commands_tests PRIVATE TAMARIND_APP_DIR="${TAMARIND_APP_DIR}")
