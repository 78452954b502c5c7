#The main window's commands: context menu, shortcuts and game menu entries.
target_sources(shell PRIVATE ${CMAKE_CURRENT_LIST_DIR} / commands.cpp)
