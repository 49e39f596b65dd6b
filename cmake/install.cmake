# What `cmake --install` puts where, with GNU's directory names, and the
# packages CPack makes of the same tree: a Debian package and a .tar.gz, or
# on Windows a .zip.
include(GNUInstallDirs)

install(TARGETS twostars RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TWOSTARS_CHECK)
  install(TARGETS twostars-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(PROGRAMS ${PROJECT_BINARY_DIR}/twostars-plot DESTINATION ${CMAKE_INSTALL_BINDIR})

# Man pages need the commands to run here, so a cross build has none.
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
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
  add_man_page(twostars-plot ${PROJECT_BINARY_DIR}/twostars-plot
    "draw the trajectory files of a twostars run")
  add_custom_target(man_pages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "No man pages: they need help2man (Debian's help2man) and a native build")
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
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()
# The Depends of the dynamically linked programs, as dpkg-shlibdeps finds
# them; twostars itself is static and needs none.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnuplot-nox)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
