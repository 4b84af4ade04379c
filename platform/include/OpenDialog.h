#pragma once
#include "Component.h"

#include <memory>
#include <string>

class TOpenDialogPeer;

// The system's open-file dialog. It checks nothing about the chosen name, asks nothing before
// a file would be replaced, and keeps FileName and the chosen filter entry between uses.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* Owner);
    ~TOpenDialog() override;

    std::string InitialDir;
    // "Text|pattern|Text|pattern"; each entry's text is shown as written.
    std::string Filter;
    std::string FileName;
    // The chosen filter entry, counted from 1.
    int FilterIndex = 1;

    // Shows the dialog modally; true when the user accepted a name. A dialog that failed says
    // why in the error box and gives false, as a Cancel does.
    bool Execute();

private:
    std::unique_ptr<TOpenDialogPeer> Peer_;
};
