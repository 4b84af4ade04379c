#include "Menu.h"

#include "HeadlessAccess.h"

TMenuItem::TMenuItem(TComponent* Owner) : TComponent(Owner), Impl_(std::make_unique<TImpl>()) {}

TMenuItem::~TMenuItem() = default;
