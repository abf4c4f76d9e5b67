# Batches: with KELDRA_UNITY_BUILD on, a target's sources are compiled a few at a time, each batch one
# translation unit that includes the files of one folder. A build from scratch then parses the shared
# headers and instantiates their templates once a batch instead of once a file, which more than halves
# it. The batch files name their sources relative to the checkout, so two clones write the same
# batches and the compiler cache serves the second; a batch holds one folder's files only, so a new
# file changes the batches of its own folder and no other.
# A source with properties of its own (definitions, flags, include folders, no precompiled header)
# stays on its own: in a batch they would be lost without a word, and on its own its compile carries
# them, where scripts/warnings.py reads them as in a build without batches. They are read when the
# target is batched, so a source given them later would lose them in a batch and keep them in a build
# without: the configure refuses that, with batches or without, so that both builds agree.
option(KELDRA_UNITY_BUILD "Compile each target's sources in batches of one folder's files" OFF)
set(KELDRA_BATCH_SIZE 8 CACHE STRING "Sources in one batch of KELDRA_UNITY_BUILD")
set(KELDRA_OWN_SOURCE_PROPERTIES COMPILE_DEFINITIONS COMPILE_FLAGS COMPILE_OPTIONS INCLUDE_DIRECTORIES
    SKIP_PRECOMPILE_HEADERS)

# The properties of its own a target's source has, as the target's directory sees them. Any value,
# whatever `if` would make of it ("0", "NO"), is the source's own.
function(keldra_own_properties path target out)
    set(own)
    foreach(property IN LISTS KELDRA_OWN_SOURCE_PROPERTIES)
        get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
        if(NOT value STREQUAL "NOTFOUND")
            list(APPEND own ${property})
        endif()
    endforeach()
    set(${out} ${own} PARENT_SCOPE)
endfunction()

# At the end of the configure: no source that had no properties of its own when its target was batched
# has been given some since.
function(keldra_check_batched_sources)
    get_property(targets GLOBAL PROPERTY KELDRA_BATCHED_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(plain ${target} KELDRA_PLAIN_SOURCES)
        foreach(path IN LISTS plain)
            keldra_own_properties(${path} ${target} own)
            if(own)
                list(JOIN own ", " named)
                message(SEND_ERROR "${path} is given ${named} after keldra_batch_sources(${target}): a batch would "
                    "compile it without them and a build without batches with them, where only one is checked; "
                    "set them before the call, which keeps the source out of the batches")
            endif()
        endforeach()
    endforeach()
endfunction()

function(keldra_batch_sources target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_property(checking GLOBAL PROPERTY KELDRA_BATCHED_TARGETS SET)
    if(NOT checking)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL keldra_check_batched_sources)
    endif()
    set_property(GLOBAL APPEND PROPERTY KELDRA_BATCHED_TARGETS ${target})
    set(kept)
    set(plain)
    set(by_folder)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_checkout)
        keldra_own_properties(${path} ${target} own)
        if(NOT own)
            list(APPEND plain ${path})
        endif()
        if(NOT path MATCHES "\\.cpp$" OR NOT in_checkout OR own OR NOT KELDRA_UNITY_BUILD)
            list(APPEND kept ${source})
            continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        string(MAKE_C_IDENTIFIER "${folder}" folder_key)
        list(APPEND folders ${folder_key})
        list(APPEND "files_${folder_key}" ${relative})
    endforeach()
    set_property(TARGET ${target} PROPERTY KELDRA_PLAIN_SOURCES ${plain})
    if(NOT KELDRA_UNITY_BUILD)
        return()
    endif()
    if(folders)
        list(REMOVE_DUPLICATES folders)
    endif()
    set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
    foreach(folder IN LISTS folders)
        set(files ${files_${folder}})
        list(SORT files)
        list(LENGTH files count)
        set(index 0)
        set(number 0)
        while(index LESS count)
            set(content "// Written by the build: one translation unit of several sources.\n")
            foreach(step RANGE 1 ${KELDRA_BATCH_SIZE})
                if(index LESS count)
                    list(GET files ${index} file)
                    string(APPEND content "#include \"${file}\"\n")
                    math(EXPR index "${index} + 1")
                endif()
            endforeach()
            set(batch ${batch_dir}/${folder}_${number}.cpp)
            # CONFIGURE rewrites the file only when its text changes, so a new configure recompiles
            # nothing that did not change.
            file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
            # gcc takes the sources a batch includes for headers, and warns of each of their types
            # that holds one of their anonymous namespace's; only this batch ever sees them.
            if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
                set_source_files_properties(${batch} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
            endif()
            list(APPEND kept ${batch})
            math(EXPR number "${number} + 1")
        endwhile()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()
