# SPDX-License-Identifier: MIT
# Debian's hardening flags, the equivalent of what dpkg-buildflags gives a
# package built with hardening=+all: a strong stack protector, fortified C
# library calls, format-string checks, position-independent executables, and
# full RELRO with every symbol bound at start (bind-now). The Debian package
# is built with them:
#   cmake -S . -B build-package -DVARNOLT_HARDENING=ON
# They apply to every target defined after this file is included.
option(VARNOLT_HARDENING "Build with Debian's hardening flags, as the Debian package is" OFF)

if(VARNOLT_HARDENING)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR APPLE OR WIN32)
    message(FATAL_ERROR "VARNOLT_HARDENING needs GCC or Clang and an ELF system such as Linux")
  endif()
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # The C library fortifies its calls only in optimised code, and warns
  # otherwise. Some compilers (Ubuntu's) already define a level of their own.
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
endif()
