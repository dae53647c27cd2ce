#include "app/AppVersion.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant Xeda"));
    QApplication::setApplicationVersion(appVersionString());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brevant Xeda"));
    window.setMinimumSize(1200, 600);
    window.show();
    return app.exec();
}
