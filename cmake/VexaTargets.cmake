# The two deliverables differ only in their Real type. Only the code that computes with Real is
# built twice, as object libraries NAME_soft for vexa3d (the software 48-bit real) and NAME_x87 for
# vexa3d87 (the hardware floating-point unit), behind plain headers; every static library is
# built once. An executable chooses its real type where it is linked, by linking one variant, as
# it chooses its backend: object files always reach the link, whatever the order of the static
# libraries that call them.
#
#   vexa_variant_library(NAME SOURCES ... [LIBS plain-libs...])
set(VEXA_VARIANTS soft x87)

function(vexa_variant_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  foreach(v IN LISTS VEXA_VARIANTS)
    add_library(${name}_${v} OBJECT ${A_SOURCES})
    target_include_directories(${name}_${v} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    string(TOUPPER ${v} V)
    target_compile_definitions(${name}_${v} PUBLIC VEXA_REAL_${V}=1)
    target_link_libraries(${name}_${v} PUBLIC ${A_LIBS})
  endforeach()
endfunction()

# Plain library of one subsystem folder.
function(vexa_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    # A folder whose sources are still to come: headers only for now.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# In C++20 libstdc++ declares no explicit instances of std::string, so each of our objects carries
# weak copies of the members it uses, and gtest (built for an older standard) refers to them as
# undefined: the linker would take them from whichever of our archive members defines one, and
# with it all that member needs, a screen included. The runtime, loaded first, answers instead.
set(VEXA_RUNTIME_FIRST -Wl,--push-state,--no-as-needed,-lstdc++,--pop-state)

# GoogleTest's header alone takes about 3 s to compile at -O2 here, against 10 to 20 s for a
# whole test file, so every target of test code reuses one precompiled copy of it. The copy is
# built with no definitions of ours: a compiler may refuse a precompiled header whose macros
# differ from the command line's, but not one that lacks macros the target adds.
function(vexa_use_test_pch target)
  if(NOT TARGET vexa_gtest_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/vexa_gtest_pch.cpp CONTENT "// Only the precompiled header is built here.\n")
    add_library(vexa_gtest_pch OBJECT ${PROJECT_BINARY_DIR}/vexa_gtest_pch.cpp)
    target_link_libraries(vexa_gtest_pch PRIVATE GTest::gtest)
    target_precompile_headers(vexa_gtest_pch PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM vexa_gtest_pch)
endfunction()

# A GoogleTest suite registered with CTest; PREFIX tells apart the tests of suites built twice.
function(vexa_test name)
  cmake_parse_arguments(A "" "PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  vexa_use_test_pch(${name})
  target_link_options(${name} PRIVATE ${VEXA_RUNTIME_FIRST})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${A_PREFIX}"
    PROPERTIES ENVIRONMENT "VEXA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# One GoogleTest suite run on both real types: its sources are compiled once, and NAME_soft and
# NAME_x87 link them with the matching variant of VARIANT (a vexa_variant_library name).
function(vexa_variant_test name)
  cmake_parse_arguments(A "" "VARIANT" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_objects OBJECT ${A_SOURCES})
  vexa_use_test_pch(${name}_objects)
  target_link_libraries(${name}_objects PRIVATE ${A_LIBS} GTest::gtest)
  foreach(v IN LISTS VEXA_VARIANTS)
    # LIBS again, directly: an object library among them (a backend) reaches only the targets
    # that link it themselves.
    add_executable(${name}_${v})
    target_link_options(${name}_${v} PRIVATE ${VEXA_RUNTIME_FIRST})
    target_link_libraries(${name}_${v} PRIVATE ${name}_objects ${A_LIBS} ${A_VARIANT}_${v} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_${v} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "VEXA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()

# A Google Benchmark program.
function(vexa_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Adds every subdirectory of the current folder that has a CMakeLists.txt, so each subsystem
# folder owns its own build description.
function(vexa_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(c IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${c} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${c}/CMakeLists.txt)
      add_subdirectory(${c})
    endif()
  endforeach()
endfunction()
