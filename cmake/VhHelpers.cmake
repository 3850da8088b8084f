# Project-wide build helpers. Every library and test goes through these so that
# warnings, sanitizers, labels and time-outs are set in one place.

set(VH_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VH_WARNINGS -Wshadow=local)
  # g++ 12 at -O3 reports overlapping copies inside the standard string's own
  # concatenation of a literal and a string, which cannot overlap; it stays a
  # warning there, so an optimised build does not fail on the library's code.
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND VH_WARNINGS -Wno-error=restrict)
  endif()
endif()
if(VH_WERROR)
  list(APPEND VH_WARNINGS -Werror)
endif()

if(VH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VH_FUZZ)
  # Every object has the sanitizers, but only the code the fuzz targets are
  # there for is instrumented for coverage (the allowlist says which and
  # why), and the standard library's own code is left out of that (the
  # ignorelist says why); only the fuzz targets get the libFuzzer main, so
  # normal binaries still link. ccache does not read the lists, so their
  # digests are definitions too: a changed list builds everything again.
  set(vh_coverage_allow ${PROJECT_SOURCE_DIR}/cmake/fuzz-coverage-allow.txt)
  set(vh_coverage_ignore ${PROJECT_SOURCE_DIR}/cmake/fuzz-coverage-ignore.txt)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                              ${vh_coverage_allow} ${vh_coverage_ignore})
  file(MD5 ${vh_coverage_allow} vh_coverage_allow_md5)
  file(MD5 ${vh_coverage_ignore} vh_coverage_ignore_md5)
  # A library's own fuzz target links a copy of it built with this list as
  # well, which lets every file in (see vh_add_fuzzer).
  set(VH_COVERAGE_WHOLE ${CMAKE_BINARY_DIR}/fuzz-coverage-whole.txt)
  file(WRITE ${VH_COVERAGE_WHOLE} "src:*\nfun:*\n")
  # Without the address checks an input runs about twice as fast, but a run
  # then misses the reads out of bounds and uses after free it is for; the
  # option is there to measure that share.
  if(VH_FUZZ_ASAN)
    set(vh_fuzz_sanitizers address,undefined)
  else()
    set(vh_fuzz_sanitizers undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,${vh_fuzz_sanitizers} -fno-omit-frame-pointer
                      -fsanitize-coverage-allowlist=${vh_coverage_allow}
                      -fsanitize-coverage-ignorelist=${vh_coverage_ignore}
                      -DVH_COVERAGE_ALLOW_MD5=${vh_coverage_allow_md5}
                      -DVH_COVERAGE_IGNORE_MD5=${vh_coverage_ignore_md5})
  add_link_options(-fsanitize=${vh_fuzz_sanitizers})
endif()

# Adds every immediate subdirectory that has a CMakeLists.txt, in name order.
# Modules can then be added by creating their folder, without editing a shared
# list that several people change at once.
function(vh_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Every test but the keyring one starts through this: a fresh home of its own
# and no session bus, so no test touches the user's preferences or keyring.
# Tests registered with a plain add_test put it in front of their command.
find_program(VH_BASH bash REQUIRED)
set(VH_TEST_SANDBOX ${VH_BASH} ${CMAKE_CURRENT_LIST_DIR}/test-sandbox)

# vh_add_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One library per platform facility and per subsystem. Headers are included
# from src/ ("platform/runtime/Clock.h").
function(vh_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# vh_add_test(name LABEL label SOURCES ... [LIBS ...] [TIMEOUT seconds] [ENV ...])
# One GoogleTest binary; each TEST becomes its own CTest entry so a failure
# names the behaviour. Discovery runs when the tests run, not at build time,
# so sanitizer builds do not run every binary twice. One label per binary lets
# CI skip whole kinds (keyring, gl) where the machine cannot run them; the
# time-out stops a hung socket or GL test instead of the whole CI run.
# Parameterised cases are named by their name generator alone: the printed
# value of a struct parameter is its raw bytes, different at every run.
function(vh_add_test name)
  cmake_parse_arguments(A "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT A_LABEL)
    set(A_LABEL unit)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 60)
  endif()
  # An end-to-end test keeps three processes busy (its X server, the client
  # drawing in software GL and the stand-in): counted as three of ctest's
  # jobs, a full run does not starve the client's frames of the CPU that
  # its waits on the screen assume.
  set(processors 1)
  if(A_LABEL STREQUAL "e2e")
    set(processors 3)
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set(env ${A_ENV})
  if(A_LABEL STREQUAL "gl")
    # Mesa's software GL keeps allocations that LeakSanitizer reports as leaks.
    list(APPEND env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0)
  endif()
  # The sandbox and the environment are given as the tests' launcher: a list
  # passed as the ENVIRONMENT property of discovered tests loses every entry
  # after the first, so ASAN_OPTIONS would never reach a GL test. The keyring
  # test keeps the session bus that scripts/test-keyring gives it.
  set(launcher)
  if(NOT A_LABEL STREQUAL "keyring")
    set(launcher ${VH_TEST_SANDBOX})
  endif()
  if(env)
    list(APPEND launcher env ${env})
  endif()
  if(launcher)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${launcher})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${A_LABEL} TIMEOUT ${A_TIMEOUT} PROCESSORS ${processors})
endfunction()

# vh_add_fuzzer(name SOURCES ... LIBS ... [COVERED lib...]): a libFuzzer
# target, built only in the fuzz preset. The COVERED libraries are what the
# target fuzzes outside the client's own code (a platform layer's library, the
# stand-in): it links a copy of each with coverage on every file, where the
# rest of the build has it on the allowlist's files only.
function(vh_add_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;COVERED" ${ARGN})
  if(NOT VH_FUZZ)
    return()
  endif()
  set(covered "")
  foreach(lib IN LISTS A_COVERED)
    vh_covered_copy(${lib})
    list(APPEND covered ${lib}_covered)
  endforeach()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${covered} ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set_property(GLOBAL APPEND PROPERTY VH_FUZZERS ${name})
endfunction()

# vh_covered_copy(lib): lib_covered, the same sources, includes, definitions
# and dependencies as lib, instrumented for coverage whole. Made once, and
# built only for the fuzz targets that link it. Nothing that lib's target
# links may depend on lib itself, or both copies would meet in one binary.
function(vh_covered_copy lib)
  set(copy ${lib}_covered)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(sources ${lib} SOURCES)
  get_target_property(dir ${lib} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE file)
    list(APPEND files ${file})
  endforeach()
  add_library(${copy} STATIC EXCLUDE_FROM_ALL ${files})
  target_include_directories(${copy} PUBLIC $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${copy} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
  target_compile_options(${copy} PRIVATE ${VH_WARNINGS}
                                         -fsanitize-coverage-allowlist=${VH_COVERAGE_WHOLE})
  get_target_property(deps ${lib} LINK_LIBRARIES)
  if(deps)
    target_link_libraries(${copy} PUBLIC ${deps})
  endif()
endfunction()

# vh_add_bench(name SOURCES ... LIBS ...): a Google Benchmark binary, labelled
# bench. It is registered with a short run so the label can be run in CI as a
# smoke check; numbers are read from its own output, never asserted.
function(vh_add_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VH_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${VH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${VH_TEST_SANDBOX} $<TARGET_FILE:${name}>
                                 --benchmark_min_time=0.01)
  set_tests_properties(${name} PROPERTIES LABELS bench TIMEOUT 300)
endfunction()
option(VH_DEBUG_LOG "Debug builds may trace to stderr (never secrets)" OFF)
if(VH_DEBUG_LOG)
  add_compile_definitions(VH_DEBUG_LOG)
endif()

# vh_read_table(FILE min_fields out_var)
# The rows of a whitespace-separated table file (blank lines and # comments
# skipped), each row its fields joined by "|"; a row with fewer than
# min_fields fields stops the configure with the file and the line. The
# table is a configure dependency, so a row added is built next time.
function(vh_read_table file min_fields out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(STRINGS ${file} lines)
  set(rows "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields n)
    if(n LESS min_fields)
      message(FATAL_ERROR "${file}: bad line '${line}'")
    endif()
    string(REPLACE ";" "|" row "${fields}")
    list(APPEND rows "${row}")
  endforeach()
  set(${out_var} "${rows}" PARENT_SCOPE)
endfunction()
