#include "ui/tunarisformular.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tunaris");
    TTunarisformular window;
    window.show();
    return QApplication::exec();
}
