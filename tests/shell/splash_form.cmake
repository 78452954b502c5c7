# The start-up dialog, offscreen, with the shipped sound files.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
tamarind_add_test(splash_form_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/splash_form_test.cpp
  LIBS shell)
set_target_properties(splash_form_tests PROPERTIES AUTOMOC ON)
target_compile_definitions(splash_form_tests PRIVATE TAMARIND_APP_DIR="${TAMARIND_APP_DIR}")
add_dependencies(splash_form_tests sounds)
set_tests_properties(splash_form_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy")
