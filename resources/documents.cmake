# The documents the context menu and the dialogs open, laid out beside the
# program with the version filled in (cmake/Version.cmake) whenever they
# change.
set(tamarind_document_names Readme.txt Whatsnew.txt)
foreach(document ${tamarind_document_names})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${document} ${TAMARIND_APP_DIR}/${document} @ONLY)
endforeach()
# What needs the documents in the run folder depends on this target.
add_custom_target(tamarind_documents)
