# Finds libgcrypt with find_path / find_library, which honour
# CMAKE_FIND_ROOT_PATH, so that a cross build finds the target's copy.
# Defines Libgcrypt_FOUND and the imported target Libgcrypt::Libgcrypt; on
# Windows the target also links gpg-error and ws2_32, which a static
# libgcrypt needs.
find_path(Libgcrypt_INCLUDE_DIR gcrypt.h)
find_library(Libgcrypt_LIBRARY NAMES gcrypt libgcrypt)
if(WIN32)
  find_library(Libgcrypt_GPG_ERROR_LIBRARY NAMES gpg-error libgpg-error)
  set(_libgcrypt_extra Libgcrypt_GPG_ERROR_LIBRARY)
endif()

if(Libgcrypt_INCLUDE_DIR AND EXISTS "${Libgcrypt_INCLUDE_DIR}/gcrypt.h")
  file(STRINGS "${Libgcrypt_INCLUDE_DIR}/gcrypt.h" _libgcrypt_version_line
       REGEX "^#define GCRYPT_VERSION \"[^\"]*\"")
  string(REGEX REPLACE "^#define GCRYPT_VERSION \"([^\"]*)\".*" "\\1"
         Libgcrypt_VERSION "${_libgcrypt_version_line}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libgcrypt
  REQUIRED_VARS Libgcrypt_LIBRARY Libgcrypt_INCLUDE_DIR ${_libgcrypt_extra}
  VERSION_VAR Libgcrypt_VERSION)

if(Libgcrypt_FOUND AND NOT TARGET Libgcrypt::Libgcrypt)
  add_library(Libgcrypt::Libgcrypt UNKNOWN IMPORTED)
  set_target_properties(Libgcrypt::Libgcrypt PROPERTIES
    IMPORTED_LOCATION "${Libgcrypt_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Libgcrypt_INCLUDE_DIR}")
  if(WIN32)
    set_property(TARGET Libgcrypt::Libgcrypt APPEND PROPERTY
      INTERFACE_LINK_LIBRARIES "${Libgcrypt_GPG_ERROR_LIBRARY}" ws2_32)
  endif()
endif()
mark_as_advanced(Libgcrypt_INCLUDE_DIR Libgcrypt_LIBRARY Libgcrypt_GPG_ERROR_LIBRARY)
