#pragma once
// The program keeps nothing between runs, and no run leaves anything on disk however it ends.
// The toolkit keeps state of its own: these keep it off the disk.

// The toolkit looks into the session's runtime folder as it starts, and makes one under the
// temporary folder when the session has none (XDG_RUNTIME_DIR unset), left there for good. So
// the program lends it an empty folder of its own for its start, and takes it back at once: the
// folder exists only while the toolkit starts, so no ending of the program can leave it behind.
void LendTheToolkitARuntimeFolder();
void TakeTheRuntimeFolderBack();
// The file dialog's history, last folder and view would go to the user's settings: they are
// pointed at a place where no file can be made, so nothing is read or written.
void KeepToolkitSettingsOffTheDisk();
