#include "ProgressBar.h"

#include "HeadlessAccess.h"

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner) {}

// The range rules are the core's; there is nothing to draw.
void TProgressBar::Show() {}
