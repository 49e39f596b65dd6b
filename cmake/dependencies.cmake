# What the optional parts need. With its option on, as it is by default, a
# part that lacks something stops the configure with one line that names
# the Debian package to install and the option that leaves the part out;
# scripts/install-dependencies installs every such package.

# twostars_require(FOUND WHAT PACKAGE OPTION): stops the configure unless
# FOUND is true. The line goes out as it stands, since CMake would wrap an
# error's text.
function(twostars_require found what package option)
  if(NOT ${found})
    message(NOTICE
      "${what}: install ${package} (scripts/install-dependencies does), or configure with -D${option}=OFF")
    message(FATAL_ERROR "${what}")
  endif()
endfunction()
