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

# corvane_by_build(<var> <plain> <sanitized>)
# Sets <var> to <sanitized> in a sanitizer build, to <plain> otherwise: a
# test's size or mode where the sanitizers make the programs several times slower.
function(corvane_by_build var plain sanitized)
  if(CORVANE_SANITIZE)
    set(${var} "${sanitized}" PARENT_SCOPE)
  else()
    set(${var} "${plain}" PARENT_SCOPE)
  endif()
endfunction()

# corvane_preload(<var> <target>)
# Sets <var> to what LD_PRELOAD takes for the shared library <target>: behind
# the sanitizers' runtimes (CORVANE_JVM_PRELOAD) in a sanitizer build, which
# must come first.
function(corvane_preload var target)
  set(preload $<TARGET_FILE:${target}>)
  if(CORVANE_JVM_PRELOAD)
    set(preload "${CORVANE_JVM_PRELOAD}:${preload}")
  endif()
  set(${var} "${preload}" PARENT_SCOPE)
endfunction()

# corvane_probe(<name> LIBS <targets>...)
# A Boost.Test self-check program from every .cpp file of the calling folder,
# with the scratch folder of its own it makes when run by hand
# (tests/support/cpp/ProbeScratch.cpp).
function(corvane_probe name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(scratch "${PROJECT_SOURCE_DIR}/tests/support/cpp/ProbeScratch.cpp")
  add_executable(${name} ${sources} ${scratch})
  # main.cpp defines the test module before it includes the framework; in a
  # unity build a check file that includes it first would take the main away.
  set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/main.cpp" "${scratch}" TARGET_DIRECTORY ${name}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_definitions(${name} PRIVATE BOOST_TEST_DYN_LINK)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/support/cpp")
  # The checks themselves are built unoptimised: the code they check comes
  # optimised from its libraries, and the checks compile in a third of the time.
  # In a unity build every check file is included into one, so a fixture in
  # a file's anonymous namespace looks like one in a header to the compiler.
  target_compile_options(${name} PRIVATE -O0 -Wno-subobject-linkage)
  # Under the sanitizers the checks' own code stops at undefined behaviour
  # with a trap instead of the runtime's report: the same checks, but the
  # check files compile in two thirds of the time. The code they check
  # reports in full from its libraries.
  if(CORVANE_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize-undefined-trap-on-error)
  endif()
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

# corvane_add_jni_library(<name> CLASS_SOURCE <Java file> EXPORT <symbol>
#                         [SOURCES <files>...] [LIBS <targets>...])
# A bridge library for a Java host. The JNI header is generated with `javac -h`
# from the Java declaration of the class, so a name or signature that differs
# on either side fails the build. Only <symbol> leaves the library: hidden
# visibility, a version script, and the static libraries' symbols (the
# process-wide log among them) kept private, so that several bridges in one
# JVM keep apart. SOURCES defaults to every .cpp file of the calling folder.
function(corvane_add_jni_library name)
  cmake_parse_arguments(ARG "" "CLASS_SOURCE;EXPORT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CLASS_SOURCE OR NOT ARG_EXPORT)
    message(FATAL_ERROR "corvane_add_jni_library(${name}): CLASS_SOURCE and EXPORT are required")
  endif()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  get_filename_component(class_source "${ARG_CLASS_SOURCE}" ABSOLUTE)
  # javac -h names the header after the class's package and name:
  # Java_<package>_<Class>_runCpp comes from <package>_<Class>.h.
  string(REGEX REPLACE "^Java_(.*)_[^_]+$" "\\1" header_stem "${ARG_EXPORT}")
  set(jni_dir "${CMAKE_CURRENT_BINARY_DIR}/jni")
  set(header "${jni_dir}/${header_stem}.h")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -h "${jni_dir}" -d "${CMAKE_CURRENT_BINARY_DIR}/classes"
            "${class_source}"
    DEPENDS "${class_source}"
    COMMENT "Generating the JNI header of ${header_stem}")

  set(export_map "${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map")
  file(WRITE "${export_map}" "{\n  global: ${ARG_EXPORT};\n  local: *;\n};\n")

  add_library(${name} SHARED ${ARG_SOURCES} "${header}")
  target_include_directories(${name} PRIVATE "${jni_dir}")
  target_link_libraries(${name} PRIVATE corvane_bridge ${ARG_LIBS})
  # Every bridge lands in build/lib, where a Java host's java.library.path can point.
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${export_map}" LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/lib")
  target_link_options(${name} PRIVATE "-Wl,--version-script=${export_map}" -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()

# What a bridge test preloads into the JVM: in a sanitizer build the JVM itself
# is not instrumented, so the sanitizer runtimes must be loaded first.
set(CORVANE_JVM_PRELOAD "")
if(CORVANE_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE _asan OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so OUTPUT_VARIABLE _ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(CORVANE_JVM_PRELOAD "${_asan}:${_ubsan}")
endif()

# The Java declarations of the seven bridge classes, for test hosts that load
# every library.
set(CORVANE_BRIDGE_DECLARATIONS
  ${PROJECT_SOURCE_DIR}/src/tessel/bridge/java/tessel/TXEngine.java
  ${PROJECT_SOURCE_DIR}/src/chronocut/bridge/java/utilities/chronocut/Engine.java
  ${PROJECT_SOURCE_DIR}/src/namefind/bridge/java/utilities/namefind/Engine.java
  ${PROJECT_SOURCE_DIR}/src/relaymap/bridge/java/relaymap/Engine.java
  ${PROJECT_SOURCE_DIR}/src/vantor/bridge/java/vantor/VXEngine.java
  ${PROJECT_SOURCE_DIR}/src/converters/bridge/java/conversion/Engine.java
  ${PROJECT_SOURCE_DIR}/src/devscore/bridge/java/devscore/DVEngine.java)

# corvane_java_classes(<target> OUTPUT <folder> SOURCES <Java files>...)
# Compiles the Java test hosts of a bridge test into <folder> as part of the
# build (target <target>).
function(corvane_java_classes target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES" ${ARGN})
  set(stamp "${ARG_OUTPUT}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -d "${ARG_OUTPUT}" ${ARG_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${ARG_SOURCES}
    COMMENT "Compiling the Java test hosts of ${target}")
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
