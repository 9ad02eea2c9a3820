# The compiler keeps the rooms of the tree (docs/architecture.md). Each
# target's one include folder of the tree is a folder of the build,
# rooms/VIEW/, that holds links named after its own room and the rooms it may
# use, to their source folders, made from the table of
# scripts/check_layers.py. An include of any other room, quoted or angled, is
# a file the compiler does not find.
#
# No target hands its folder to its users: each sees its own room's. A room
# that may use another may use all that one may (the check holds its table
# to that), so the headers of what it uses compile in its own folder too.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check_layers.py --cmake-arrows
    OUTPUT_VARIABLE examforge_arrows
    ERROR_VARIABLE examforge_arrows_error
    RESULT_VARIABLE examforge_arrows_result)
if(NOT examforge_arrows_result EQUAL 0)
    message(FATAL_ERROR "scripts/check_layers.py --cmake-arrows:\n${examforge_arrows_error}")
endif()
# EXAMFORGE_ROOMS, EXAMFORGE_CHECK_FOLDERS, EXAMFORGE_VIEWS and the rooms of
# each view, EXAMFORGE_VIEW_<view>.
cmake_language(EVAL CODE "${examforge_arrows}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/scripts/check_layers.py)

set(EXAMFORGE_ROOM_VIEWS ${PROJECT_BINARY_DIR}/rooms)
# Made anew when the table or the source folder changes, so that a row taken
# out of the table is gone here too; left alone otherwise, as a build may be
# reading them.
set(made_from "${PROJECT_SOURCE_DIR}\n${examforge_arrows}")
set(stamp ${EXAMFORGE_ROOM_VIEWS}/.made-from)
set(made_before "")
if(EXISTS ${stamp})
    file(READ ${stamp} made_before)
endif()
if(NOT made_before STREQUAL made_from)
    file(REMOVE_RECURSE ${EXAMFORGE_ROOM_VIEWS})
    foreach(view IN LISTS EXAMFORGE_VIEWS)
        file(MAKE_DIRECTORY ${EXAMFORGE_ROOM_VIEWS}/${view})
        foreach(room IN LISTS EXAMFORGE_VIEW_${view})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${room} ${EXAMFORGE_ROOM_VIEWS}/${view}/${room}
                SYMBOLIC)
        endforeach()
    endforeach()
    file(WRITE ${stamp} "${made_from}")
endif()

# The view of the targets made in a source folder: its room's, or ROOM-KIND
# in a check folder of a kind that sees more (fuzzers see fuzzing/).
function(examforge_room_view out folder)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
    string(REPLACE "/" ";" parts "${relative}")
    list(POP_FRONT parts room)
    if(NOT room IN_LIST EXAMFORGE_ROOMS)
        message(FATAL_ERROR
            "${relative}/: the room ${room}/ is not in the table of scripts/check_layers.py")
    endif()
    set(view ${room})
    foreach(part IN LISTS parts)
        if(part IN_LIST EXAMFORGE_CHECK_FOLDERS)
            if(${room}-${part} IN_LIST EXAMFORGE_VIEWS)
                set(view ${room}-${part})
            endif()
            break()
        endif()
    endforeach()
    set(${out} ${view} PARENT_SCOPE)
endfunction()

function(examforge_targets_under out folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        examforge_targets_under(more ${subfolder})
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every target that compiles the view of its room, by the folder that
# made it, unless it names its view (EXAMFORGE_ROOM_VIEW). Called once, after
# every room is configured.
function(examforge_keep_rooms)
    examforge_targets_under(targets ${PROJECT_SOURCE_DIR})
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(view ${target} EXAMFORGE_ROOM_VIEW)
        if(NOT view)
            get_target_property(folder ${target} SOURCE_DIR)
            examforge_room_view(view ${folder})
        endif()
        target_include_directories(${target} PRIVATE ${EXAMFORGE_ROOM_VIEWS}/${view})
    endforeach()
endfunction()

# NAME: a one-line SOURCE compiled as code of the room of VIEW is, linked to
# the LIBRARIES after it. Not part of the build: scripts/rooms_test.cmake
# builds it and expects it to compile or to fail.
function(examforge_room_probe name view source)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/room_probes/${name}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${source}\n" @ONLY)
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${file})
    set_target_properties(${name} PROPERTIES EXAMFORGE_ROOM_VIEW ${view})
    target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
