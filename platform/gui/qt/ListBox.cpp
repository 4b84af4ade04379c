#include "ListBox.h"

#include "ListRows.h"
#include "Native.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <new>
#include <optional>

namespace {

// The view's window onto the list's own rows. The view hears of rows only when the core shows the
// held rows, so a long listing is laid out and painted once, not under every step of the bar.
class TRowModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    TListRows Rows;

    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Shown_; }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (Role != Qt::DisplayRole || !Index.isValid() || Index.row() >= Shown_)
            return {};
        return RowText(Rows.Row(Index.row()));
    }

    void Clear()
    {
        beginResetModel();
        Rows.Clear();
        Shown_ = 0;
        endResetModel();
    }

    // Tells the view of the rows stored since it last heard.
    void ShowRows()
    {
        const int Stored = Rows.Count();
        if (Stored <= Shown_)
            return;
        beginInsertRows({}, Shown_, Stored - 1);
        Shown_ = Stored;
        endInsertRows();
    }

private:
    int Shown_ = 0;
};

// Every row as high as the list's item height, and never wider than the list: a long row is
// cut at the right edge.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {1, Height}; }
    // The current row is marked only by its selection.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem Row(Option);
        if (!(Row.state & QStyle::State_Selected))
            Row.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(Painter, Row, Index);
    }
    int Height = 13;
};

class TListView : public QListView {
public:
    explicit TListView(TListBox& Owner) : Owner_(Owner) {}

protected:
    // A double-click on a row or on the empty space below the rows is one event.
    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        QListView::mouseDoubleClickEvent(Event);
        if (Event->button() == Qt::LeftButton)
            RunHandler(Owner_.OnDblClick, &Owner_);
    }

    // A move selects the row it lands on, also the row that was current already. With nothing
    // selected, an arrow selects the current row itself (the first when there is none).
    void keyPressEvent(QKeyEvent* Event) override
    {
        const auto Move = CursorMoveOf(Event->key());
        if (!Move || (Event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QListView::keyPressEvent(Event);
            return;
        }
        // The system's list keeps its caret on the first row until a row is chosen; the view
        // has a current row only once it has had the focus since its rows came.
        if (!currentIndex().isValid() && model()->rowCount() > 0)
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
        const bool Arrow = *Move == MoveUp || *Move == MoveDown;
        const bool NoneSelected = !selectionModel()->hasSelection();
        const QModelIndex Target =
            Arrow && NoneSelected && currentIndex().isValid() ? currentIndex() : moveCursor(*Move, Event->modifiers());
        if (Target.isValid())
            selectionModel()->setCurrentIndex(Target, QItemSelectionModel::ClearAndSelect);
        Event->accept();
    }

private:
    static std::optional<CursorAction> CursorMoveOf(int Key)
    {
        switch (Key) {
        case Qt::Key_Up:
            return MoveUp;
        case Qt::Key_Down:
            return MoveDown;
        case Qt::Key_Home:
            return MoveHome;
        case Qt::Key_End:
            return MoveEnd;
        case Qt::Key_PageUp:
            return MovePageUp;
        case Qt::Key_PageDown:
            return MovePageDown;
        default:
            return std::nullopt;
        }
    }

    TListBox& Owner_;
};

class TQtList final : public TWidgetPeer<TListBoxPeer> {
public:
    explicit TQtList(TListBox& Owner) : TWidgetPeer(new TListView(Owner))
    {
        View()->setModel(Model_);
        View()->setSelectionMode(QAbstractItemView::SingleSelection);
        View()->setUniformItemSizes(true);
        View()->setTextElideMode(Qt::ElideNone);
        View()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        View()->setItemDelegate(Delegate_);
    }

    void Clear() override { Model_->Clear(); }
    bool Add(std::string_view Row) override { return Model_->Rows.Add(Row); }
    void ShowHeldRows() override { Model_->ShowRows(); }
    int Count() const override { return Model_->Rows.Count(); }
    std::string Item(int Index) const override { return std::string(Model_->Rows.Row(Index)); }
    int Selected() const override
    {
        const auto Rows = View()->selectionModel()->selectedIndexes();
        return Rows.isEmpty() ? -1 : Rows.first().row();
    }
    void Select(int Index) override
    {
        Model_->ShowRows();
        if (Index < 0)
            View()->clearSelection();
        else
            View()->selectionModel()->setCurrentIndex(Model_->index(Index), QItemSelectionModel::ClearAndSelect);
    }
    void SetItemHeight(int Height) override
    {
        Delegate_->Height = Height;
        View()->doItemsLayout();
    }

private:
    QListView* View() const { return static_cast<QListView*>(Widget()); }
    // Owned by the view.
    TRowModel* Model_ = new TRowModel(Widget());
    TRowDelegate* Delegate_ = new TRowDelegate(Widget());
};

} // namespace

std::unique_ptr<TListBoxPeer> NewListBoxPeer(TListBox& Owner)
{
    return std::make_unique<TQtList>(Owner);
}
