# The documents' session part through the fake view.
add_executable(hall_documents_tests ${CMAKE_CURRENT_LIST_DIR}/hall_documents_test.cpp)
target_link_libraries(hall_documents_tests PRIVATE hall_documents GTest::gtest_main)
gtest_discover_tests(hall_documents_tests)

# The window's part offscreen: the problems' review, the print preview and
# the PDF's pages.
add_executable(hall_documents_window_tests
    ${CMAKE_CURRENT_LIST_DIR}/bank_problems_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printed_document_test.cpp
)
target_link_libraries(hall_documents_window_tests PRIVATE hall_window_test_main)
gtest_discover_tests(hall_documents_window_tests PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
