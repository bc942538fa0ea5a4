# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The folders of src/ in levels: a target may link targets of its own folder and of lower levels,
# never of its own level or above, so every dependency between folders points one way
# (docs/testing.md, "Source layout"). Since headers reach a target only through what it links,
# this also keeps a folder from including the headers of a folder above it.
set(kestrum_levels engine=0 common=1 toolkit=2 calculator=3 settings=3 keypad=3 app=4)

foreach(entry IN LISTS kestrum_levels)
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 folder)
    list(GET pair 1 level)
    get_directory_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/src/${folder}
                           BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        set(kestrum_level_${target} ${level})
        set(kestrum_folder_${target} ${folder})
        list(APPEND kestrum_layered_targets ${target})
    endforeach()
endforeach()

foreach(target IN LISTS kestrum_layered_targets)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
        if(NOT DEFINED kestrum_level_${link}
           OR kestrum_folder_${link} STREQUAL kestrum_folder_${target})
            continue()
        endif()
        if(NOT kestrum_level_${link} LESS kestrum_level_${target})
            message(FATAL_ERROR "${target} (src/${kestrum_folder_${target}}) links ${link} "
                                "(src/${kestrum_folder_${link}}): a folder may use only the "
                                "folders below it")
        endif()
    endforeach()
endforeach()
