# Batches: with KELDRA_UNITY_BUILD on, a target's sources are compiled a few at a time, each batch one
# translation unit that includes the files of one folder. A build from scratch then parses the shared
# headers and instantiates their templates once a batch instead of once a file, which more than halves
# it. The batch files name their sources relative to the checkout, so two clones write the same
# batches and the compiler cache serves the second; a batch holds one folder's files only, so a new
# file changes the batches of its own folder and no other.
# A source with properties of its own (definitions, flags, no precompiled header) stays on its own: in
# a batch they would be lost without a word, and on its own its compile carries them, where
# scripts/warnings.py reads them as in a build without batches.
option(KELDRA_UNITY_BUILD "Compile each target's sources in batches of one folder's files" OFF)
set(KELDRA_BATCH_SIZE 8 CACHE STRING "Sources in one batch of KELDRA_UNITY_BUILD")

function(keldra_batch_sources target)
    if(NOT KELDRA_UNITY_BUILD)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    set(kept)
    set(by_folder)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE OUTPUT_VARIABLE path)
        cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_checkout)
        get_source_file_property(no_pch ${path} SKIP_PRECOMPILE_HEADERS)
        # Any value of these, whatever `if` would make of it ("0", "NO"), is the source's own.
        set(own FALSE)
        foreach(property COMPILE_DEFINITIONS COMPILE_FLAGS COMPILE_OPTIONS)
            get_source_file_property(value ${path} ${property})
            if(NOT value STREQUAL "NOTFOUND")
                set(own TRUE)
            endif()
        endforeach()
        if(NOT path MATCHES "\\.cpp$" OR NOT in_checkout OR own OR no_pch)
            list(APPEND kept ${source})
            continue()
        endif()
        cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
        cmake_path(GET relative PARENT_PATH folder)
        string(MAKE_C_IDENTIFIER "${folder}" folder_key)
        list(APPEND folders ${folder_key})
        list(APPEND "files_${folder_key}" ${relative})
    endforeach()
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
