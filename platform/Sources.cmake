# The platform layer's sources, named once for the tree's build (platform/CMakeLists.txt) and
# for the fuzz build, which compiles them again with its instrumentation. Paths from this folder.
set(vostrel_core_sources
  core/Application.cpp
  core/CodePage.cpp
  core/Component.cpp
  core/Control.cpp
  core/Controls.cpp
  core/DeviceNames.cpp
  core/DisplayFrame.cpp
  core/Exceptions.cpp
  core/FocusKept.cpp
  core/Form.cpp
  core/ListRows.cpp
  core/Menu.cpp
  core/MessageBoxes.cpp
  core/ProgressBar.cpp
  core/Properties.cpp
  core/StrictFile.cpp
  core/TextRules.cpp
)
# Strict files on each system's own calls: the handle, the error codes, the same-file check
# (core/SystemFile.h is what each provides).
set(vostrel_posix_sources posix/SameFile.cpp posix/StrictFile.cpp posix/SystemErrors.cpp)
set(vostrel_windows_sources windows/StrictFile.cpp windows/WideText.cpp)
set(vostrel_headless_sources
  headless/Application.cpp
  headless/Control.cpp
  headless/Form.cpp
  headless/GroupBox.cpp
  headless/ListBox.cpp
  headless/Menu.cpp
  headless/MessageBoxes.cpp
  headless/OpenDialog.cpp
  headless/ProgressBar.cpp
)
