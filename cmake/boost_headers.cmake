# Boost's headers as Boost::headers, for twostars-check, whose integrator,
# Boost.Odeint, is header-only. A native build takes Boost's own CMake
# package. A cross build takes the host's headers, which serve any target;
# but the host's include directory holds the host's C library too, so only
# its boost/ directory is put on the path, through a link in the build tree.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(Boost 1.74)
  twostars_require(Boost_FOUND "twostars-check needs Boost's headers" "Debian's libboost-dev"
    TWOSTARS_CHECK)
  return()
endif()

find_path(TWOSTARS_HOST_BOOST_INCLUDE_DIR boost/version.hpp
  PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
twostars_require(TWOSTARS_HOST_BOOST_INCLUDE_DIR "twostars-check needs Boost's headers on the host"
  "Debian's libboost-dev" TWOSTARS_CHECK)
set(boost_only ${PROJECT_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${boost_only})
file(CREATE_LINK ${TWOSTARS_HOST_BOOST_INCLUDE_DIR}/boost ${boost_only}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers SYSTEM INTERFACE ${boost_only})
