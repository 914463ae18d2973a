# The libraries both programs link, each packaged by Debian for the build
# machine and for MinGW-w64 alike: libgcrypt (the password hash, Argon2id,
# and its random salt) and zlib (the backups' zip archives). songhuo::gcrypt
# and ZLIB::ZLIB; for Windows the static libraries, so that songhuo.exe needs
# nothing but Windows' own DLLs.
if(WIN32)
  find_path(GCRYPT_INCLUDE_DIR gcrypt.h REQUIRED)
  find_library(GCRYPT_LIBRARY NAMES libgcrypt.a REQUIRED)
  find_library(GPG_ERROR_LIBRARY NAMES libgpg-error.a REQUIRED)
  add_library(songhuo_gcrypt INTERFACE)
  target_include_directories(songhuo_gcrypt INTERFACE ${GCRYPT_INCLUDE_DIR})
  target_link_libraries(songhuo_gcrypt INTERFACE ${GCRYPT_LIBRARY} ${GPG_ERROR_LIBRARY} ws2_32)
  set(ZLIB_USE_STATIC_LIBS ON)
else()
  pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
  add_library(songhuo_gcrypt INTERFACE)
  target_link_libraries(songhuo_gcrypt INTERFACE PkgConfig::GCRYPT)
endif()
add_library(songhuo::gcrypt ALIAS songhuo_gcrypt)
find_package(ZLIB REQUIRED)

# Boost's headers (Beast and Asio: the phones' server), Debian's own, for
# both builds. The cross build takes them through a folder that holds only
# them, so that no other header of the build machine's system comes in;
# on Windows they need only Windows' own socket DLLs.
find_path(SONGHUO_BOOST_HEADERS boost/beast.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(songhuo_boost INTERFACE)
if(WIN32)
  set(SONGHUO_BOOST_ONLY ${CMAKE_BINARY_DIR}/boost-headers)
  file(MAKE_DIRECTORY ${SONGHUO_BOOST_ONLY})
  file(CREATE_LINK ${SONGHUO_BOOST_HEADERS}/boost ${SONGHUO_BOOST_ONLY}/boost SYMBOLIC)
  target_include_directories(songhuo_boost SYSTEM INTERFACE ${SONGHUO_BOOST_ONLY})
  target_link_libraries(songhuo_boost INTERFACE ws2_32 mswsock)
else()
  target_include_directories(songhuo_boost SYSTEM INTERFACE ${SONGHUO_BOOST_HEADERS})
  find_package(Threads REQUIRED)
  target_link_libraries(songhuo_boost INTERFACE Threads::Threads)
endif()
# Asio without its deprecated names, and Beast without Boost's compiled libraries.
target_compile_definitions(songhuo_boost INTERFACE BOOST_ASIO_NO_DEPRECATED BOOST_BEAST_USE_STD_STRING_VIEW)

# The QR code of the phones' pairing address: qrcodegen (MIT). Linux links
# Debian's static library of it; Debian ships none for MinGW-w64, so the
# Windows build compiles the same release's source, which scripts/deps takes
# from Debian's source package into build-deps/.
if(WIN32)
  set(SONGHUO_QRCODEGEN_TARBALL ${PROJECT_SOURCE_DIR}/build-deps/qr-code-generator_1.8.0.orig.tar.gz)
  if(NOT EXISTS ${SONGHUO_QRCODEGEN_TARBALL})
    message(FATAL_ERROR "qrcodegen's source is missing: run scripts/deps test (${SONGHUO_QRCODEGEN_TARBALL})")
  endif()
  set(SONGHUO_QRCODEGEN_SOURCE ${PROJECT_BINARY_DIR}/qrcodegen/QR-Code-generator-1.8.0/cpp)
  if(NOT EXISTS ${SONGHUO_QRCODEGEN_SOURCE}/qrcodegen.cpp)
    file(ARCHIVE_EXTRACT INPUT ${SONGHUO_QRCODEGEN_TARBALL} DESTINATION ${PROJECT_BINARY_DIR}/qrcodegen
      PATTERNS QR-Code-generator-1.8.0/cpp/qrcodegen.cpp QR-Code-generator-1.8.0/cpp/qrcodegen.hpp)
  endif()
  add_library(songhuo_qrcodegen STATIC ${SONGHUO_QRCODEGEN_SOURCE}/qrcodegen.cpp)
  target_include_directories(songhuo_qrcodegen SYSTEM PUBLIC ${SONGHUO_QRCODEGEN_SOURCE})
else()
  find_path(SONGHUO_QRCODEGEN_INCLUDE qrcodegen.hpp PATH_SUFFIXES qrcodegen REQUIRED)
  find_library(SONGHUO_QRCODEGEN_LIBRARY libqrcodegencpp.a REQUIRED)
  add_library(songhuo_qrcodegen INTERFACE)
  target_include_directories(songhuo_qrcodegen SYSTEM INTERFACE ${SONGHUO_QRCODEGEN_INCLUDE})
  target_link_libraries(songhuo_qrcodegen INTERFACE ${SONGHUO_QRCODEGEN_LIBRARY})
endif()
