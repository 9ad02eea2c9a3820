# The hall's documents: what the report, the banks and the sheet write, in
# the session's part (Qt Core), and the window's part that asks for files,
# reviews a bank's problems, previews, prints and writes PDF (Qt Print
# Support).
add_library(hall_documents STATIC
    ${CMAKE_CURRENT_LIST_DIR}/document_texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hall_documents.cpp
)
target_link_libraries(hall_documents PUBLIC report banks qtcommon_platform Qt6::Core)

find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
add_library(hall_documents_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/bank_problems_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/documents_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printed_document.cpp
)
set_target_properties(hall_documents_window PROPERTIES AUTOMOC ON)
target_link_libraries(hall_documents_window
    PUBLIC hall_documents qtcommon_widgets Qt6::Widgets Qt6::PrintSupport)
