# The two deliverables differ only in their Real type. A library whose code (or whose headers)
# uses Real is therefore built twice: NAME_soft for vexa3d (the software 48-bit real) and NAME_x87
# for vexa3d87 (the hardware floating-point unit). Libraries that do not touch Real are built once.
#
#   vexa_variant_library(NAME SOURCES ... [LIBS plain-libs...] [VARIANT_LIBS variant-lib-names...])
#
# VARIANT_LIBS are given without suffix; each variant links the matching variant of them.
set(VEXA_VARIANTS soft x87)

function(vexa_variant_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;VARIANT_LIBS" ${ARGN})
  foreach(v IN LISTS VEXA_VARIANTS)
    add_library(${name}_${v} STATIC ${A_SOURCES})
    target_include_directories(${name}_${v} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    string(TOUPPER ${v} V)
    target_compile_definitions(${name}_${v} PUBLIC VEXA_REAL_${V}=1)
    target_link_libraries(${name}_${v} PUBLIC ${A_LIBS})
    foreach(d IN LISTS A_VARIANT_LIBS)
      target_link_libraries(${name}_${v} PUBLIC ${d}_${v})
    endforeach()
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

# A GoogleTest suite registered with CTest.
function(vexa_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VEXA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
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
