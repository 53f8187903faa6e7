# SPDX-License-Identifier: GPL-3.0-or-later
# Makes each test's own home, XDG and runtime folders empty (cmake -DROOT=...
# -P SealedFolders.cmake); the list of tests is ROOT/tests.txt. The cache
# folder is kept: GStreamer's registry takes a while to build.
file(READ ${ROOT}/tests.txt tests)
foreach(test IN LISTS tests)
  set(root ${ROOT}/${test})
  file(REMOVE_RECURSE ${root}/home ${root}/config ${root}/data ${root}/state ${root}/runtime)
  file(MAKE_DIRECTORY ${root}/home ${root}/config ${root}/cache ${root}/data ${root}/state
    ${root}/runtime)
  # A runtime folder is the user's alone, or libraries refuse it.
  file(CHMOD ${root}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
