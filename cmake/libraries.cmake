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
