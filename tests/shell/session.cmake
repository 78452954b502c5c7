# Recording a session and reading a script for a replay: the recorder on
# the real device clock and window, checked by the headless driver's runner.
find_package(Qt6 REQUIRED COMPONENTS Test)
tamarind_add_test(session_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/session_test.cpp
  LIBS shell device_script Qt6::Test qt_test_main)
target_include_directories(session_tests PRIVATE ${PROJECT_SOURCE_DIR})
set_tests_properties(session_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
