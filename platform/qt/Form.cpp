#include "Form.h"

#include "Application.h"
#include "Exceptions.h"
#include "GroupBox.h"
#include "ImageList.h"
#include "ListBox.h"
#include "Menu.h"
#include "NativeAccess.h"
#include "OpenDialog.h"
#include "ProgressBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>

namespace {

class TFormWindow : public QMainWindow {
public:
    explicit TFormWindow(TForm& Owner) : Owner_(Owner) {}

protected:
    void closeEvent(QCloseEvent* Event) override
    {
        QMainWindow::closeEvent(Event);
        // Closing the main window ends the program, whatever other boxes are open.
        if (Application && Application->MainForm() == &Owner_)
            QCoreApplication::quit();
    }

private:
    TForm& Owner_;
};

QMainWindow* Window(const TControl& Control)
{
    return static_cast<QMainWindow*>(TNativeAccess::Widget(Control));
}

Qt::WindowFlags FlagsFor(std::string_view BorderIcons)
{
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (BorderIcons.find("biSystemMenu") != std::string_view::npos)
        Flags |= Qt::WindowSystemMenuHint;
    if (BorderIcons.find("biMinimize") != std::string_view::npos)
        Flags |= Qt::WindowMinimizeButtonHint;
    if (BorderIcons.find("biMaximize") != std::string_view::npos)
        Flags |= Qt::WindowMaximizeButtonHint;
    return Flags;
}

// The classes a stored layout may name.
TComponent* CreateComponent(std::string_view ClassName, TComponent* Owner)
{
    if (ClassName == "TGroupBox")
        return new TGroupBox(Owner);
    if (ClassName == "TListBox")
        return new TListBox(Owner);
    if (ClassName == "TProgressBar")
        return new TProgressBar(Owner);
    if (ClassName == "TMainMenu")
        return new TMainMenu(Owner);
    if (ClassName == "TMenuItem")
        return new TMenuItem(Owner);
    if (ClassName == "TOpenDialog")
        return new TOpenDialog(Owner);
    if (ClassName == "TImageList")
        return new TImageList(Owner);
    throw Exception("Class " + std::string(ClassName) + " not found");
}

} // namespace

TForm::TForm(TComponent* Owner) : TControl(Owner)
{
    auto* Widget = new TFormWindow(*this);
    Widget->setCentralWidget(new QWidget);
    TNativeAccess::SetWidget(*this, Widget);
}

TForm::~TForm() = default;

std::string TForm::Caption() const
{
    return Window(*this)->windowTitle().toStdString();
}

void TForm::SetCaption(const std::string& Caption)
{
    Window(*this)->setWindowTitle(QString::fromStdString(Caption));
}

int TForm::ClientWidth() const
{
    return Window(*this)->centralWidget()->width();
}

int TForm::ClientHeight() const
{
    return Window(*this)->centralWidget()->height();
}

void TForm::SetClientSize(int Width, int Height)
{
    Window(*this)->centralWidget()->setFixedSize(Width, Height);
}

void TForm::Show()
{
    QMainWindow* Widget = Window(*this);
    // Left and Top place the outer frame. The toolkit asks the window manager for that only
    // while the window's size stays as it was when the window was made, so the fixed size is
    // settled before then.
    if (!Widget->testAttribute(Qt::WA_WState_Created)) {
        Widget->ensurePolished();
        Widget->layout()->activate();
    }
    Widget->show();
    if (ActiveControl_)
        ActiveControl_->SetFocus();
}

void TForm::Close()
{
    Window(*this)->close();
}

bool TForm::Visible() const
{
    return Window(*this)->isVisible();
}

void TForm::SetProperty(std::string_view Name, std::string_view Value)
{
    QMainWindow* Widget = Window(*this);
    if (Name == "Caption")
        SetCaption(std::string(Value));
    else if (Name == "ClientWidth")
        SetClientSize(PropertyNumber(Name, Value), ClientHeight());
    else if (Name == "ClientHeight")
        SetClientSize(ClientWidth(), PropertyNumber(Name, Value));
    else if (Name == "BorderStyle") {
        // A single border cannot be dragged to another size.
        if (Value == "bsSingle")
            Widget->layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else if (Name == "BorderIcons")
        Widget->setWindowFlags(FlagsFor(Value));
    else if (Name == "Color") {
        if (Value == "clBtnFace") {
            QPalette Palette = Widget->palette();
            Palette.setColor(QPalette::Window, Palette.color(QPalette::Button));
            Widget->setPalette(Palette);
        }
    } else if (Name == "FontName" || Name == "FontHeight") {
        QFont Font = Widget->font();
        if (Name == "FontName") {
            Font.setFamily(QString::fromUtf8(Value.data(), static_cast<qsizetype>(Value.size())));
            Font.setStyleHint(QFont::SansSerif);
        } else
            Font.setPixelSize(PropertyNumber(Name, Value));
        Widget->setFont(Font);
    } else if (Name == "Icon") {
        const QIcon Icon(QString::fromUtf8(Value.data(), static_cast<qsizetype>(Value.size())));
        Widget->setWindowIcon(Icon);
        QApplication::setWindowIcon(Icon);
    } else
        TControl::SetProperty(Name, Value);
}

void TForm::SetReference(std::string_view Name, TComponent* Target)
{
    if (Name == "Menu") {
        Menu_ = dynamic_cast<TMainMenu*>(Target);
        if (!Menu_)
            throw Exception(this->Name() + ": Menu is no main menu");
        BuildMenuBar(*Menu_, *Window(*this));
    } else if (Name == "ActiveControl") {
        ActiveControl_ = dynamic_cast<TControl*>(Target);
        if (!ActiveControl_)
            throw Exception(this->Name() + ": ActiveControl is no control");
    } else
        TControl::SetReference(Name, Target);
}

void TForm::MissingComponent(std::string_view Name) const
{
    throw Exception(this->Name() + ": the layout has no component " + std::string(Name));
}

namespace {

bool IsEvent(std::string_view Name)
{
    return Name.substr(0, 2) == "On";
}

// Properties that name another component, resolved once all of them exist.
bool IsReference(std::string_view Name)
{
    return Name == "Menu" || Name == "ActiveControl" || Name == "Images";
}

void BindEvent(TComponent& Component, std::string_view Event, const TNotifyEvent& Handler)
{
    if (auto* Item = dynamic_cast<TMenuItem*>(&Component); Item && Event == "OnClick")
        Item->OnClick = Handler;
    else if (auto* List = dynamic_cast<TListBox*>(&Component); List && Event == "OnDblClick")
        List->OnDblClick = Handler;
    else
        UnknownProperty(Component, Event);
}

} // namespace

void TForm::ReadLayout(const TFormLayout& Layout, const THandlerTable& Handlers)
{
    const auto HandlerNamed = [&](std::string_view Name) -> const TNotifyEvent& {
        for (const auto& [HandlerName, Handler] : Handlers)
            if (HandlerName == Name)
                return Handler;
        throw Exception(this->Name() + ": no handler " + std::string(Name));
    };
    const auto Find = [&](std::string_view Name) -> TComponent* {
        if (Name == this->Name())
            return this;
        if (TComponent* Found = FindComponent(Name))
            return Found;
        MissingComponent(Name);
    };

    std::vector<std::pair<TComponent*, const TPropertyList*>> Created;
    for (const auto& Entry : Layout.Components) {
        TComponent* Component = CreateComponent(Entry.ClassName, this);
        Component->SetName(std::string(Entry.Name));
        if (!Entry.Parent.empty() && Entry.Parent != this->Name()) {
            TComponent* Parent = Find(Entry.Parent);
            auto* Item = dynamic_cast<TMenuItem*>(Component);
            if (Item && dynamic_cast<TMainMenu*>(Parent))
                static_cast<TMainMenu*>(Parent)->Items()->Add(Item);
            else if (Item && dynamic_cast<TMenuItem*>(Parent))
                static_cast<TMenuItem*>(Parent)->Add(Item);
            else if (auto* Control = dynamic_cast<TControl*>(Component); Control && dynamic_cast<TControl*>(Parent))
                Control->SetParent(static_cast<TControl*>(Parent));
            else
                throw Exception(std::string(Entry.Name) + " cannot sit in " + std::string(Entry.Parent));
        } else if (auto* Control = dynamic_cast<TControl*>(Component))
            Control->SetParent(this);
        Created.emplace_back(Component, &Entry.Properties);
    }
    Created.emplace_back(this, &Layout.Properties);

    for (const auto& [Component, Properties] : Created)
        for (const auto& [Name, Value] : *Properties)
            if (IsEvent(Name))
                BindEvent(*Component, Name, HandlerNamed(Value));
            else if (!IsReference(Name))
                Component->SetProperty(Name, Value);
    for (const auto& [Component, Properties] : Created)
        for (const auto& [Name, Value] : *Properties)
            if (IsReference(Name))
                Component->SetReference(Name, Find(Value));
}
