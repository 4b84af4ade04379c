#pragma once
// What only the Qt suites see of a box while TUser::BeforeClosingBox looks at it: the toolkit's
// own box, to measure or to press keys in.
class QMessageBox;

// Valid only inside BeforeClosingBox.
QMessageBox& BoxBeingClosed();
