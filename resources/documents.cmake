# The documents the context menu and the dialogs open, copied beside the
# program whenever they change.
set(tamarind_document_names Readme.txt Whatsnew.txt)
set(tamarind_document_outputs)
foreach(document ${tamarind_document_names})
  add_custom_command(
    OUTPUT ${TAMARIND_APP_DIR}/${document}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMARIND_APP_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy
      ${CMAKE_CURRENT_LIST_DIR}/${document} ${TAMARIND_APP_DIR}/${document}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${document}
    COMMENT "Laying out ${document} in the run folder"
    VERBATIM)
  list(APPEND tamarind_document_outputs ${TAMARIND_APP_DIR}/${document})
endforeach()
add_custom_target(tamarind_documents ALL DEPENDS ${tamarind_document_outputs})
