# Builds the probes of the rooms (examforge_room_probe, scripts/rooms.cmake)
# in the build folder BUILD and expects each to do what it is listed for:
#
#   cmake -DBUILD=FOLDER -DFAILING=PROBE=HEADER,... -DCOMPILING=PROBE,...
#         -P scripts/rooms_test.cmake
#
# A failing probe must fail because the compiler does not find HEADER; a
# compiling one must compile. What the compiler said is shown either way.

string(REPLACE "," ";" failing "${FAILING}")
string(REPLACE "," ";" compiling "${COMPILING}")
if(NOT failing OR NOT compiling)
    message(FATAL_ERROR "rooms_test.cmake: give both FAILING and COMPILING")
endif()

function(build probe result_var output_var)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${probe}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    message("--- ${probe} (exit ${result}):\n${output}")
    set(${result_var} ${result} PARENT_SCOPE)
    set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

set(wrong)
foreach(case IN LISTS failing)
    string(REPLACE "=" ";" case "${case}")
    list(GET case 0 probe)
    list(GET case 1 header)
    build(${probe} result output)
    string(REGEX MATCH "${header}'?:? (No such file or directory|file not found)" missing "${output}")
    if(result EQUAL 0)
        list(APPEND wrong "${probe} compiled; it includes ${header}, which its room may not use")
    elseif(NOT missing)
        list(APPEND wrong "${probe} failed, but not for not finding ${header}")
    endif()
endforeach()
foreach(probe IN LISTS compiling)
    build(${probe} result output)
    if(NOT result EQUAL 0)
        list(APPEND wrong "${probe} did not compile; it includes only what its room may use")
    endif()
endforeach()

if(wrong)
    list(JOIN wrong "\n" wrong)
    message(FATAL_ERROR "${wrong}")
endif()
