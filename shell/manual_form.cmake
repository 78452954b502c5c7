#The manual viewer : its pages come from the skin layer, its buttons from
#resources.
target_sources(shell PRIVATE ${CMAKE_CURRENT_LIST_DIR} / manual_form.cpp)
    target_link_libraries(shell PUBLIC skin)
