# The headers nearly every file of a target includes (the JSON library, the test framework) are
# parsed once: as a precompiled header, or included ahead of each source, where the batches
# (KeldraBatches.cmake) keep it to one parse a batch. clang writes the checkout's absolute paths into
# a precompiled header, so a clone in another folder never gets its objects from the compiler cache:
# the sanitizer build, nearly always built from scratch, includes the headers instead.
option(KELDRA_PRECOMPILED_HEADERS "Precompile the headers every file includes (else include them ahead of each source)" ON)

function(keldra_shared_headers target)
    if(KELDRA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
        return()
    endif()
    foreach(header IN LISTS ARGN)
        string(REGEX REPLACE "^<(.*)>$" "\\1" header "${header}")
        target_compile_options(${target} PRIVATE "SHELL:-include ${header}")
    endforeach()
endfunction()
