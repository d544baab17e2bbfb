# Searching for faults, included by tests/CMakeLists.txt. The faults these
# searches found have their tests beside the others of their subject.

# The number conversions and the lesson reader: each fuzz target replayed over
# its seed corpus in every build, and, where clang is installed, built with
# libFuzzer as a project of its own and run over the same corpus
# (scripts/fuzz.sh fuzzes for a while).
add_executable(numbers_replay fuzz/numbers_fuzz.cpp fuzz/replay_main.cpp)
target_link_libraries(numbers_replay PRIVATE morvelta_toolkit morvelta_warnings)
add_test(NAME numbers_corpus_replay COMMAND numbers_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
add_executable(lesson_replay fuzz/lesson_fuzz.cpp fuzz/replay_main.cpp)
target_link_libraries(lesson_replay PRIVATE morvelta_windows morvelta_warnings)
add_test(NAME lesson_corpus_replay COMMAND lesson_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/lessons)
find_program(MORVELTA_CLANGXX NAMES clang++ clang++-14)
if(MORVELTA_CLANGXX AND NOT MORVELTA_SANITIZE)
    include(ExternalProject)
    ExternalProject_Add(numbers_fuzz
        SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz
        BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/fuzz
        CMAKE_ARGS -DCMAKE_CXX_COMPILER=${MORVELTA_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DQt6_DIR=${Qt6_DIR}
        BUILD_ALWAYS ON
        INSTALL_COMMAND "")
    add_test(NAME numbers_fuzzer_corpus
        COMMAND ${CMAKE_CURRENT_BINARY_DIR}/fuzz/numbers_fuzz -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
    add_test(NAME lesson_fuzzer_corpus
        COMMAND ${CMAKE_CURRENT_BINARY_DIR}/fuzz/lesson_fuzz -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/lessons)
endif()

# Thousands of random user actions on the offscreen platform, in both builds;
# MORVELTA_SOAK_SEED and MORVELTA_SOAK_ACTIONS change the session, and
# scripts/soak.sh runs a long one.
morvelta_widget_test(soak_tests morvelta_programtest soak/soak_test.cpp)
target_link_libraries(soak_tests PRIVATE Qt6::GuiPrivate)

# A scripted run from the title window to ESCI, and a short soak, under
# valgrind's memcheck: no invalid access and no leak. Release build only; the
# sanitizer build has its own checks and does not run under valgrind.
find_program(MORVELTA_VALGRIND valgrind)
if(MORVELTA_VALGRIND AND NOT MORVELTA_SANITIZE)
    set(memcheck ${MORVELTA_VALGRIND} --tool=memcheck --error-exitcode=1 --leak-check=full
        --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect --num-callers=40
        --suppressions=${CMAKE_CURRENT_SOURCE_DIR}/valgrind/memcheck.supp)
    add_test(NAME memcheck.road COMMAND ${memcheck} $<TARGET_FILE:road_tests>)
    add_test(NAME memcheck.soak COMMAND ${memcheck} $<TARGET_FILE:soak_tests>)
    set_tests_properties(memcheck.road memcheck.soak PROPERTIES TIMEOUT 150)
    set_tests_properties(memcheck.soak PROPERTIES ENVIRONMENT "MORVELTA_SOAK_ACTIONS=300;MORVELTA_SOAK_SEED=5")
endif()
