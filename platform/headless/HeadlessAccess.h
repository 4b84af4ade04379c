#pragma once
// The headless backend's own view of its components.
#include "Component.h"
#include "Form.h"
#include "Headless.h"
#include "ListRows.h"
#include "Menu.h"

#include <memory>
#include <string>
#include <vector>

struct TControl::TImpl {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::string Caption;             // a form's or a group box's
    std::unique_ptr<TListRows> Rows; // a list's
    std::vector<std::string> Handed; // a list's, as handed to Add
    int ItemIndex = -1;
    int ItemHeight = 13;
    bool Visible = false;
    int ClientWidth = 0;
    int ClientHeight = 0;
};

struct TMenuItem::TImpl {};

struct TNativeAccess {
    static TControl::TImpl& Impl(const TControl& Control) { return *Control.Impl_; }
};

namespace Headless {
// Notes the box and runs OnBox.
void Show(TBoxKind Kind, const std::string& Title, const std::string& Text);
} // namespace Headless
