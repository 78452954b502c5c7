# The about dialog under the offscreen platform, and the documents its links
# open, laid out in the run folder.
find_package(Qt6 REQUIRED COMPONENTS Test)
tamarind_add_test(about_form_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/about_form_test.cpp
  LIBS shell Qt6::Test qt_test_main)
set_target_properties(about_form_tests PROPERTIES AUTOMOC ON)
set_tests_properties(about_form_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
target_compile_definitions(about_form_tests PRIVATE
  TAMARIND_APP_DIR="${TAMARIND_APP_DIR}"
  TAMARIND_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(about_form_tests tamarind_documents)
