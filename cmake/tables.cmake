# The tables made while building (src/tools): the GBK codec's and the
# pinyin readings, written into ${SONGHUO_GENERATED} by the target
# songhuo_tables. The table makers run on the build machine: in a cross
# build they are built there by its own compiler, as a project of their own.
set(SONGHUO_GENERATED ${PROJECT_BINARY_DIR}/generated)
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  find_program(SONGHUO_HOST_CXX NAMES c++ g++ REQUIRED)
  set(tools ${PROJECT_BINARY_DIR}/tools-host)
  ExternalProject_Add(songhuo_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/src/tools
    BINARY_DIR ${tools}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${SONGHUO_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    INSTALL_COMMAND ""
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${tools}/make_gbk_table ${tools}/make_pinyin_table)
  set(make_gbk_table ${tools}/make_gbk_table)
  set(make_pinyin_table ${tools}/make_pinyin_table)
  set(tool_targets songhuo_tools)
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/src/tools ${PROJECT_BINARY_DIR}/tools)
  set(make_gbk_table $<TARGET_FILE:make_gbk_table>)
  set(make_pinyin_table $<TARGET_FILE:make_pinyin_table>)
  set(tool_targets make_gbk_table make_pinyin_table)
endif()

# A sanitizer build of the table makers leaks what ICU keeps to the end.
foreach(table gbk pinyin)
  add_custom_command(OUTPUT ${SONGHUO_GENERATED}/${table}_table.inc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SONGHUO_GENERATED}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${make_${table}_table}
      ${SONGHUO_GENERATED}/${table}_table.inc
    DEPENDS ${tool_targets} ${make_${table}_table}
    COMMENT "The ${table} table, from the build machine's ICU")
endforeach()
add_custom_target(songhuo_tables DEPENDS ${SONGHUO_GENERATED}/gbk_table.inc ${SONGHUO_GENERATED}/pinyin_table.inc)
