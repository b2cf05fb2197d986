# Run by the install: writes the installed search path file and installs it beside the
# programs and into the share directory. Set before it runs: QV_SHARE_DIR, QV_BIN_DIR (both
# relative to the prefix, or absolute), QV_GUIDE_SUBDIRS and QV_STAGE_DIR (a build folder).

function(qv_under_prefix out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

qv_under_prefix(share "${QV_SHARE_DIR}")
qv_under_prefix(bin "${QV_BIN_DIR}")

set(text "${share}/help/\r\n${share}/guide/\r\n")
foreach(sub IN LISTS QV_GUIDE_SUBDIRS)
  string(APPEND text "${share}/guide/${sub}/\r\n")
endforeach()

# One staging folder per destination, so that installs into several places at once (a
# package build beside a plain install) never share the file.
string(MD5 stage_key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(stage "${QV_STAGE_DIR}/${stage_key}")
file(MAKE_DIRECTORY "${stage}")
file(WRITE "${stage}/QVPATH.PTH" "${text}")
file(INSTALL DESTINATION "${bin}" TYPE FILE FILES "${stage}/QVPATH.PTH")
file(INSTALL DESTINATION "${share}" TYPE FILE FILES "${stage}/QVPATH.PTH")
