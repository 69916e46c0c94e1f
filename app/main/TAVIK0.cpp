#include "app/FrmLP.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAVIK0");
    TFrmLP w;
    w.show();
    return app.exec();
}
