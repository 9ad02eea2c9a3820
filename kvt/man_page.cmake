# Makes kvt's man page from kvt.1.in with the version that the program itself
# prints ("kvt VERSION"), so that the page never names another:
#   cmake -DKVT=PROGRAM -DSOURCE=kvt.1.in -DOUTPUT=kvt.1 -P man_page.cmake
execute_process(COMMAND ${KVT} --version
    OUTPUT_VARIABLE printed RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT printed MATCHES "^kvt ([^ \n]+)$")
    message(FATAL_ERROR "kvt --version printed no version: ${printed}")
endif()
set(VERSION ${CMAKE_MATCH_1})
configure_file(${SOURCE} ${OUTPUT} @ONLY)
