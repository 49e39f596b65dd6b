# AArch64 Linux with Debian's cross compiler; the programs run under
# qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# GCC notes that it passes a pair of long doubles as GCC 10 changed it to;
# the programs are static, so no code of another compiler is called.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
# Headers, libraries and packages only from the cross compiler's own tree:
# the host's /usr/include holds x86-64's glibc. Boost is not there; its
# headers come from the host (boost_headers.cmake).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
