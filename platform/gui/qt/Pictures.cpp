// The icon and the glyphs, drawn into PNG at build time (resources/CMakeLists.txt), and the
// style that reads the toolkit's own pictures the same way.
#include "Native.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyleOption>

#include <memory>
#include <vector>

namespace {

// Pictures drawn at several sizes, found and read only once they are asked for: the window system
// wants the icon at start, the glyphs wait until a menu is pulled down. The reader is told
// the format and told not to guess: guessing, it asks every image-format plugin whether it reads
// the bytes, and each plugin asked is loaded.
class TDrawnIconEngine final : public QIconEngine {
public:
    // The folder's files whose names match, every file without a pattern.
    TDrawnIconEngine(const QString& Folder, const QString& Names) : Folder_(Folder), Names_(Names) {}
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> Sizes;
        for (const TDrawing& Drawing : Drawings())
            Sizes.push_back(Drawing.Size);
        return Sizes;
    }
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override
    {
        const TDrawing* Drawing = Nearest(Size);
        return Drawing ? Fitted(Drawing->Size, Size) : QSize();
    }
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        TDrawing* Drawing = Nearest(Size);
        if (!Drawing)
            return {};
        if (Drawing->Pixmap.isNull())
            Drawing->Pixmap = QPixmap::fromImage(Reader(Drawing->Path)->read());
        QPixmap Shown = Drawing->Pixmap;
        if (Fitted(Drawing->Size, Size) != Drawing->Size)
            Shown = Shown.scaled(Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // A disabled or selected item gets the toolkit's own look of its picture.
        return Mode == QIcon::Normal ? Shown : QIcon(Shown).pixmap(Shown.size(), Mode, State);
    }
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        const qreal Scale = Painter->device() ? Painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        Painter->drawPixmap(Rect, pixmap(Rect.size() * Scale, Mode, State));
    }
    QIconEngine* clone() const override { return new TDrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("TDrawnIconEngine"); }

private:
    struct TDrawing {
        QString Path;
        QSize Size;
        QPixmap Pixmap;
    };
    QString Folder_;
    QString Names_;
    std::vector<TDrawing> Drawings_;
    bool Found_ = false;

    std::vector<TDrawing>& Drawings()
    {
        if (!Found_) {
            const QDir Folder(Folder_);
            QStringList Names = Folder.entryList(QDir::Files);
            if (!Names_.isEmpty())
                Names = Names.filter(QRegularExpression(QRegularExpression::anchoredPattern(Names_)));
            // Our files are named by their size ("16x16.png"); the toolkit's are read for theirs.
            static const QRegularExpression Sized(QStringLiteral("^([0-9]+)x([0-9]+)\\.png$"));
            for (const QString& Name : Names) {
                const QString Path = Folder.filePath(Name);
                const QRegularExpressionMatch Size = Sized.match(Name);
                Drawings_.push_back(
                    {Path,
                     Size.hasMatch() ? QSize(Size.captured(1).toInt(), Size.captured(2).toInt()) : Reader(Path)->size(),
                     {}});
            }
            Found_ = true;
        }
        return Drawings_;
    }

    static std::unique_ptr<QImageReader> Reader(const QString& Path)
    {
        auto Reader = std::make_unique<QImageReader>(Path, "PNG");
        Reader->setAutoDetectImageFormat(false);
        return Reader;
    }
    // A drawing larger than asked for is scaled down to fit; a smaller one is shown as drawn.
    static QSize Fitted(QSize Drawn, QSize Asked)
    {
        return Drawn.width() <= Asked.width() && Drawn.height() <= Asked.height()
                   ? Drawn
                   : Drawn.scaled(Asked, Qt::KeepAspectRatio);
    }
    // The smallest drawing that covers the size asked for, or else the largest.
    TDrawing* Nearest(QSize Asked)
    {
        TDrawing* Best = nullptr;
        for (TDrawing& Drawing : Drawings()) {
            const bool Covers = Drawing.Size.width() >= Asked.width() && Drawing.Size.height() >= Asked.height();
            const bool BestCovers =
                Best && Best->Size.width() >= Asked.width() && Best->Size.height() >= Asked.height();
            const auto Area = [](QSize Size) { return Size.width() * Size.height(); };
            if (!Best || (Covers && (!BestCovers || Area(Drawing.Size) < Area(Best->Size))) ||
                (!Covers && !BestCovers && Area(Drawing.Size) > Area(Best->Size)))
                Best = &Drawing;
        }
        return Best;
    }
};

// The menu bar's overflow button asks the style for the toolkit's own picture of it, which the
// style reads by guessing its format: the same pictures, read as ours are.
class TPictureStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap Which, const QStyleOption* Option, const QWidget* Widget) const override
    {
        const bool RightToLeft = Option ? Option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
        const QString Stem = Which == SP_ToolBarHorizontalExtensionButton
                                 ? QString(RightToLeft ? "toolbar-ext-h-rtl-" : "toolbar-ext-h-")
                             : Which == SP_ToolBarVerticalExtensionButton ? QString("toolbar-ext-v-")
                                                                          : QString();
        if (Stem.isEmpty())
            return QProxyStyle::standardIcon(Which, Option, Widget);
        return QIcon(
            new TDrawnIconEngine(QStringLiteral(":/qt-project.org/styles/commonstyle/images"), Stem + "[0-9]+\\.png"));
    }
};

} // namespace

QIcon ResourceIcon(const std::string& Name)
{
    return QIcon(new TDrawnIconEngine(QStringLiteral(":/") + QString::fromStdString(Name), QString()));
}

QStyle* NewPictureStyle()
{
    return new TPictureStyle;
}
