#include "ListBox.h"

#include "Exceptions.h"
#include "NativeAccess.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <new>

namespace {

// Every row as high as the list's item height.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), Height};
    }
    int Height = 13;
};

// A double-click on a row or on the empty space below the rows is one event.
class TListWidget : public QListWidget {
public:
    explicit TListWidget(TListBox& Owner) : Owner_(Owner) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        QListWidget::mouseDoubleClickEvent(Event);
        if (Event->button() == Qt::LeftButton)
            RunHandler(Owner_.OnDblClick, &Owner_);
    }

private:
    TListBox& Owner_;
};

QListWidget* List(const TControl& Control)
{
    return static_cast<QListWidget*>(TNativeAccess::Widget(Control));
}

TRowHeightDelegate& Rows(const TControl& Control)
{
    return *static_cast<TRowHeightDelegate*>(List(Control)->itemDelegate());
}

} // namespace

TListBox::TListBox(TComponent* Owner) : TControl(Owner)
{
    auto* Widget = new TListWidget(*this);
    Widget->setSelectionMode(QAbstractItemView::SingleSelection);
    Widget->setUniformItemSizes(true);
    Widget->setItemDelegate(new TRowHeightDelegate(Widget));
    TNativeAccess::SetWidget(*this, Widget);
}

TListBox::~TListBox() = default;

void TListBox::Clear()
{
    List(*this)->clear();
}

void TListBox::Add(std::string_view Text)
{
    Text = Text.substr(0, Text.find('\0'));
    try {
        QListWidget* Widget = List(*this);
        if (Widget->count() == std::numeric_limits<int>::max())
            throw std::bad_alloc();
        Widget->addItem(FromBytes(Text));
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Unable to insert a line");
    }
}

int TListBox::Count() const
{
    return List(*this)->count();
}

std::string TListBox::Item(int Index) const
{
    const QListWidgetItem* Row = List(*this)->item(Index);
    return Row ? ToBytes(Row->text()) : std::string();
}

int TListBox::ItemIndex() const
{
    const auto Selected = List(*this)->selectionModel()->selectedIndexes();
    return Selected.isEmpty() ? -1 : Selected.first().row();
}

void TListBox::SetItemIndex(int Index)
{
    QListWidget* Widget = List(*this);
    if (Index < 0 || Index >= Widget->count())
        Widget->clearSelection();
    else
        Widget->setCurrentRow(Index, QItemSelectionModel::ClearAndSelect);
}

int TListBox::ItemHeight() const
{
    return Rows(*this).Height;
}

void TListBox::SetItemHeight(int Height)
{
    Rows(*this).Height = Height;
    List(*this)->doItemsLayout();
}
