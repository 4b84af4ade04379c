#pragma once
// The program keeps nothing between runs, and no run leaves anything on disk however it ends.
// The toolkit keeps state of its own: these keep it off the disk, or in a folder that goes with
// the process.

// Before the toolkit starts: a folder for the toolkit's per-session files when the session has
// none (XDG_RUNTIME_DIR unset), removed when the process ends, by a signal that ends it too
// (SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE).
void KeepToolkitRuntimeToThisProcess();
// The file dialog's history, last folder and view would go to the user's settings: they are
// pointed at a place where no file can be made, so nothing is read or written.
void KeepToolkitSettingsOffTheDisk();
