# What `cmake --install` puts where, with GNU's directory names, and the
# packages CPack makes of the same tree: a Debian package and a .tar.gz, or
# on Windows a .zip.
include(GNUInstallDirs)

install(TARGETS twostars RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TWOSTARS_CHECK)
  install(TARGETS twostars-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TWOSTARS_PLOT)
  install(TARGETS twostars-plot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The .zip holds them beside its bin/ directory, where a Windows user looks.
if(WIN32)
  set(documentation .)
else()
  set(documentation ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES README.md LICENSE DESTINATION ${documentation})

if(TWOSTARS_MAN_PAGES)
  find_program(HELP2MAN help2man)
  twostars_require(HELP2MAN "The man pages need help2man" "Debian's help2man" TWOSTARS_MAN_PAGES)
  set(pages)
  function(add_man_page command program name_line)
    set(page ${PROJECT_BINARY_DIR}/man/${command}.1)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${HELP2MAN} -DCOMMAND=${program}
              "-DNAME_LINE=${name_line}" -DPAGE=${page} -P ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/man_page.cmake
      VERBATIM)
    set(pages ${pages} ${page} PARENT_SCOPE)
  endfunction()
  add_man_page(twostars $<TARGET_FILE:twostars>
    "simulate a planet moving in the field of a pair of stars")
  if(TWOSTARS_CHECK)
    add_man_page(twostars-check $<TARGET_FILE:twostars-check>
      "set the converged paths beside a twostars run's and say where they part")
  endif()
  if(TWOSTARS_PLOT)
    add_man_page(twostars-plot $<TARGET_FILE:twostars-plot>
      "draw the trajectory files of a twostars run")
  endif()
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME twostars)
set(CPACK_PACKAGE_VENDOR "The twostars developers")
set(CPACK_PACKAGE_CONTACT "The twostars developers <twostars@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "a planet in the field of a pair of stars, simulated with the same bytes everywhere")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "twostars integrates two stars and a planet under Newtonian gravity with the\n"
  "position Verlet scheme and writes the three trajectories as fixed-width text\n"
  "tables; twostars-check sets the converged paths beside them, and\n"
  "twostars-plot draws them.")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
elseif(TWOSTARS_DEB_PACKAGE)
  set(CPACK_GENERATOR "DEB;TGZ")
  # cpack's Debian generator inspects the programs with file, and takes the
  # Depends of the dynamically linked ones from dpkg-shlibdeps; twostars
  # itself is static and needs none.
  find_program(TWOSTARS_FILE file)
  twostars_require(TWOSTARS_FILE "cpack's Debian package needs file" "Debian's file"
    TWOSTARS_DEB_PACKAGE)
  find_program(TWOSTARS_DPKG_SHLIBDEPS dpkg-shlibdeps)
  twostars_require(TWOSTARS_DPKG_SHLIBDEPS "the Debian package's Depends need dpkg-shlibdeps"
    "Debian's dpkg-dev" TWOSTARS_DEB_PACKAGE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnuplot-nox)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
