# The Windows build's own needs and how its tests run, in the cross build
# (cmake/mingw-w64-x86_64.cmake). The libraries both programs link are in
# cmake/libraries.cmake; GoogleTest comes as Debian's source, built here.
# Everything is linked statically, so that the programs need nothing but
# Windows' own DLLs.

# The system layer's own needs: the known folders (shell32, ole32, uuid),
# a file's stamp (ntdll).
add_library(songhuo_windows_system INTERFACE)
target_link_libraries(songhuo_windows_system INTERFACE shell32 ole32 uuid ntdll)

if(SONGHUO_TESTS)
  # GoogleTest from Debian's source, built with the program's compiler.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(SONGHUO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source (Debian: googletest)")
  add_subdirectory(${SONGHUO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()

  # The tests run as Windows programs under Wine (the toolchain's
  # CMAKE_CROSSCOMPILING_EMULATOR), in a Wine prefix of this build's own,
  # quiet, in a Chinese UTF-8 locale so that Wine maps Chinese file names
  # to the Linux file system as UTF-8.
  find_program(SONGHUO_WINEBOOT NAMES wineboot)
  set(SONGHUO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(SONGHUO_WINE_ENVIRONMENT "WINEPREFIX=${SONGHUO_WINEPREFIX}" "WINEDEBUG=-all" "LANG=zh_CN.UTF-8"
      "LC_ALL=zh_CN.UTF-8")
  # Where a test program finds a Unix path: through Wine's drive Z:.
  function(songhuo_wine_path out unix_path)
    set(${out} "Z:${unix_path}" PARENT_SCOPE)
  endfunction()
endif()
