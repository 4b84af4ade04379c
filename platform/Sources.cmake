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
# (core/SystemFile.h, TStrictFile::TSystem, is what each provides).
set(vostrel_posix_sources files/posix/StrictFile.cpp files/posix/SystemErrors.cpp)
set(vostrel_windows_sources files/windows/StrictFile.cpp files/windows/WideText.cpp)
set(vostrel_headless_sources
  gui/headless/Application.cpp
  gui/headless/Control.cpp
  gui/headless/Form.cpp
  gui/headless/GroupBox.cpp
  gui/headless/ListBox.cpp
  gui/headless/Menu.cpp
  gui/headless/MessageBoxes.cpp
  gui/headless/OpenDialog.cpp
  gui/headless/ProgressBar.cpp
)
