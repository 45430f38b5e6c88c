#include "catalogue/data_folder.h"
#include "ui/tunarisformular.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The data folder and settings file are fixed before any setting is read.
    const TDataFolders folders = InitDataFolders(TFolderEnvironment::FromProcess());
    QApplication app(argc, argv);
    QApplication::setApplicationName("tunaris");
    TTunarisformular window(folders);
    window.show();
    window.FormCreate();
    return QApplication::exec();
}
