# Helpers shared by every CMakeLists of the tree: one static library per folder
# of library code, and test registration that runs each test in a scratch folder.

set(CORVANE_SCRATCH_RUNNER "${PROJECT_SOURCE_DIR}/tests/run-in-scratch.sh")

# corvane_library(<name> [DEPS <targets>...])
# Builds every .cpp file of the calling folder into the static library <name>.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src/libs" "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src/libs" "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Labels every test: "sanitize" is added in a sanitizer build, so that
# `ctest -L sanitize` there runs the whole suite under ASan and UBSan.
function(corvane_label_test name kind)
  set(labels ${kind})
  if(CORVANE_SANITIZE)
    list(APPEND labels sanitize)
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# corvane_probe(<name> LIBS <targets>...)
# A Boost.Test self-check program from every .cpp file of the calling folder.
function(corvane_probe name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_compile_definitions(${name} PRIVATE BOOST_TEST_DYN_LINK)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Boost::unit_test_framework)
  add_test(NAME ${name} COMMAND ${CORVANE_SCRATCH_RUNNER} $<TARGET_FILE:${name}>)
  corvane_label_test(${name} unit)
endfunction()

# corvane_e2e_test(<name> COMMAND <command> [args...])
# An end-to-end test: the command runs in a fresh scratch folder with HOME and
# XDG_STATE_HOME pointing into it.
function(corvane_e2e_test name)
  cmake_parse_arguments(ARG "" "" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${CORVANE_SCRATCH_RUNNER} ${ARG_COMMAND})
  corvane_label_test(${name} e2e)
endfunction()
