#pragma once
// Runs a handler as the toolkit runs each event of the program: through the application's error
// box, nothing escaping, the held paints shown as it ends. It is the core's own, which the
// backends call (platform/core/Backend.h); a case that drives a command without the toolkit's
// event calls it the same way. The linker holds the two declarations to one function.
#include "Component.h"

void RunHandler(const TNotifyEvent& Handler, TObject* Sender);
