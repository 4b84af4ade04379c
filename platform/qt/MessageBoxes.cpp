#include "MessageBoxes.h"

#include "Application.h"
#include "NativeAccess.h"

#include <QEventLoop>
#include <QMessageBox>

namespace {
QString BoxText(const char* Text)
{
    return FromBytes(Text ? Text : "").replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
} // namespace

int MessageBoxA(HWND, const char* Text, const char* Caption, unsigned)
{
    // No owner: the box is a window of its own and every other window stays usable, so the
    // loop that waits for it is a local one rather than a modal one.
    QMessageBox Box(QMessageBox::NoIcon, BoxText(Caption), BoxText(Text), QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::NonModal);
    QEventLoop Loop;
    QObject::connect(&Box, &QDialog::finished, &Loop, &QEventLoop::quit);
    Box.show();
    Loop.exec();
    return IDOK;
}

void ShowMessage(const std::string& Text)
{
    QMessageBox Box(QMessageBox::NoIcon, QString::fromStdString(Application->Title()), BoxText(Text.c_str()),
                    QMessageBox::Ok);
    Box.setTextFormat(Qt::PlainText);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.exec();
}
