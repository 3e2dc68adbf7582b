# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged files, after its own
# strip: the program also loses .comment (the compiler's version strings) and
# .note, as Debian's dh_strip does; lintian names a .comment left in.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/kvilon")
if(NOT programs)
    message(FATAL_ERROR "no bin/kvilon staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_KV_STRIP}" --remove-section=.comment --remove-section=.note
                            "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "strip ${program}: ${failed}")
    endif()
endforeach()
