#pragma once
#include "GroupBox.h"
#include "ListBox.h"
#include "ProgressBar.h"

#include <string>

// Makes the archive at PakPath the one shown: checks its header, captions the frame with its
// path and lists the visible name of every directory entry in order while the bar advances.
// An unreadable header and a wrong signature are reported here in the program's own words;
// any other failure leaves as EInOutError (or the control's own error) with the rows read so
// far kept. The archive is closed before any message is shown and on every path.
void ListArchive(const std::string& PakPath, TListBox& List, TGroupBox& Frame, TProgressBar& Bar);
