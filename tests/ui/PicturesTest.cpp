// The icon and the glyphs as drawn at build time, and what the process maps once the main window is
// on the screen: the toolkit's SVG library, an icon engine or an image-format plugin would each cost
// the start-up time an empty window does not pay.
#include "Window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>

namespace {

using MappedFiles = TWindowTest;
using Pictures = TWindowTest;

std::set<std::string> MappedPaths()
{
    std::set<std::string> Paths;
    std::ifstream Maps("/proc/self/maps");
    for (std::string Line; std::getline(Maps, Line);) {
        const auto Slash = Line.find('/');
        if (Slash != std::string::npos)
            Paths.insert(Line.substr(Slash));
    }
    return Paths;
}

bool IsPictureLoader(const std::string& Path)
{
    for (const char* Piece : {"libQt6Svg", "/iconengines/", "/imageformats/"})
        if (Path.find(Piece) != std::string::npos)
            return true;
    return false;
}

TEST_F(MappedFiles, TheShownWindowMapsNoSvgLibraryIconEngineOrImageFormatPlugin)
{
    if (::testing::UnitTest::GetInstance()->test_to_run_count() != 1)
        GTEST_SKIP() << "the maps tell of the start only when this case runs alone in its process, as CTest runs it";
    if (MappedPaths().empty())
        GTEST_SKIP() << "/proc/self/maps cannot be read here";
    QWindow* Shown = Window()->windowHandle();
    while (!Shown->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // What the window system and a pulled-down menu ask of the pictures, at scale 1 and 2.
    for (const int Size : {16, 32, 64})
        EXPECT_FALSE(Window()->windowIcon().pixmap(Size).isNull());
    for (QAction* Menu : Window()->menuBar()->actions())
        for (QAction* Item : Menu->menu()->actions())
            for (const qreal Scale : {1.0, 2.0})
                EXPECT_EQ(Item->icon().pixmap(QSize(16, 16), Scale).size(), QSize(16, 16) * Scale)
                    << Item->text().toStdString();
    Window()->repaint();
    QApplication::processEvents();

    const auto Paths = MappedPaths();
    EXPECT_TRUE(std::any_of(Paths.begin(), Paths.end(),
                            [](const std::string& Path) { return Path.find("libQt6Gui") != std::string::npos; }));
    for (const std::string& Path : Paths)
        EXPECT_FALSE(IsPictureLoader(Path)) << Path;
}

TEST_F(Pictures, EachGlyphAndTheIconAreDrawnAtEverySizeTheScalesAsk)
{
    const auto Drawn = [](const QIcon& Icon) {
        QList<QSize> Sizes = Icon.availableSizes();
        std::sort(Sizes.begin(), Sizes.end(), [](QSize A, QSize B) { return A.width() < B.width(); });
        return Sizes;
    };
    EXPECT_EQ(Drawn(Window()->windowIcon()), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
    for (QAction* Menu : Window()->menuBar()->actions())
        for (QAction* Item : Menu->menu()->actions())
            EXPECT_EQ(Drawn(Item->icon()), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}})) << Item->text().toStdString();
    // The toolkit's own picture of the menu bar's overflow button, read as ours are: the same
    // sizes as the style reads it the toolkit's way.
    const auto* Overflow = Window()->menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    ASSERT_NE(Overflow, nullptr);
    const auto* Ours = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(Ours, nullptr);
    const std::unique_ptr<QStyle> Plain(QStyleFactory::create(Ours->baseStyle()->name()));
    ASSERT_NE(Plain, nullptr);
    EXPECT_FALSE(Overflow->icon().availableSizes().isEmpty());
    EXPECT_EQ(Drawn(Overflow->icon()), Drawn(Plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
}

} // namespace
