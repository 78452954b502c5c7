# The manual viewer under the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
tamarind_add_test(manual_form_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/manual_form_test.cpp
  LIBS shell Qt6::Test qt_test_main)
set_tests_properties(manual_form_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
