#include "Form.h"

#include "Application.h"
#include "HeadlessAccess.h"

TForm::TForm(TComponent* Owner) : TControl(Owner) {}

TForm::~TForm() = default;

std::string TForm::Caption() const
{
    return Impl_->Caption;
}

void TForm::SetCaption(const std::string& Caption)
{
    Impl_->Caption = Caption;
}

int TForm::ClientWidth() const
{
    return Impl_->ClientWidth;
}

int TForm::ClientHeight() const
{
    return Impl_->ClientHeight;
}

void TForm::SetClientSize(int Width, int Height)
{
    Impl_->ClientWidth = Width;
    Impl_->ClientHeight = Height;
}

void TForm::Show()
{
    Impl_->Visible = true;
    if (ActiveControl_)
        ActiveControl_->SetFocus();
}

void TForm::Close()
{
    Impl_->Visible = false;
}

bool TForm::Visible() const
{
    return Impl_->Visible;
}

// Nothing is drawn, so the look of the window is not kept.
void TForm::SetBorderStyle(TFormBorderStyle) {}
void TForm::SetBorderIcons(TBorderIcons) {}
void TForm::SetColor(TColor) {}
void TForm::SetFontName(const std::string&) {}
void TForm::SetFontHeight(int) {}
void TForm::SetIcon(const std::string&) {}
void TForm::ShowMenu() {}
