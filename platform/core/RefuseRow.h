#pragma once

// Throws EOutOfResources, "Unable to insert a line", for a list that cannot take another row. It
// needs no memory of its own, so it can be raised when none is left.
[[noreturn]] void RefuseRow();
