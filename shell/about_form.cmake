# The about dialog.
target_sources(shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/about_form.cpp)
