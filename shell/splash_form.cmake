# The start-up dialog.
target_sources(shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/splash_form.cpp)
