#include "form1.h"

#include <QApplication>
#include <QIcon>

namespace {

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/pobbin-16.xpm"));
    icon.addFile(QStringLiteral(":/icons/pobbin-32.xpm"));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pobbin"));
    QApplication::setApplicationVersion(QStringLiteral(POBBIN_VERSION));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(POBBIN_APP_ID));
    QApplication::setWindowIcon(programIcon());

    Form1 window;
    window.show();
    return QApplication::exec();
}
