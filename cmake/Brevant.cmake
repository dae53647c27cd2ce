# Helpers shared by every area and test folder.

set(BREVANT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(brevant_apply_sanitizers target)
    if(BREVANT_SANITIZE)
        list(JOIN BREVANT_SANITIZE "," _san)
        target_compile_options(${target} PRIVATE -fsanitize=${_san} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=${_san})
    endif()
    if(BREVANT_FUZZ)
        # Coverage feedback for libFuzzer; the fuzz targets themselves link -fsanitize=fuzzer.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# brevant_add_library(<area-name> SOURCES ... [LINKS ...])
# Creates the static library brevant_<area-name>; includes are rooted at src/ ("model/Cue.h").
function(brevant_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    set(target brevant_${name})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${target} PRIVATE ${BREVANT_WARNINGS})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    brevant_apply_sanitizers(${target})
endfunction()

# brevant_add_test(<name> SOURCES ... [LINKS ...])
# A QtTest executable run by CTest headless, with HOME and the XDG folders in a fresh temporary folder.
function(brevant_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${BREVANT_WARNINGS})
    target_compile_definitions(${name} PRIVATE
        BREVANT_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
        BREVANT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} brevant_testsupport Qt6::Test)
    brevant_apply_sanitizers(${name})
    add_test(NAME ${name} COMMAND "${PROJECT_SOURCE_DIR}/tests/isolated.sh" $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;BREVANT_UNDER_TEST=1")
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if("threads" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY BREVANT_THREAD_TESTS ${name})
    endif()
endfunction()
