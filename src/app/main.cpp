#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevant Xeda"));
    QApplication::setApplicationVersion(QStringLiteral(BREVANT_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brevant Xeda"));
    window.setMinimumSize(1200, 600);
    window.show();
    return app.exec();
}
