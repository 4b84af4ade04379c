#include "ProgressBar.h"

#include "HeadlessAccess.h"

TProgressBar::TProgressBar(TComponent* Owner) : TControl(Owner) {}

TProgressBar::~TProgressBar() = default;

// The range rules are the core's; there is nothing to draw.
void TProgressBar::Show() {}
