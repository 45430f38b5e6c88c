#include "app/instance_check.h"
#include "app/one_instance.h"
#include "app/start_up.h"
#include "catalogue/store/data_folder.h"
#include "catalogue/texts/ui_language.h"
#include "ui/window/splash_screen.h"
#include "ui/window/tunarisformular.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The data folder and settings file, portable switch included, before any setting is read.
    const TFolderEnvironment env = TFolderEnvironment::FromProcess();
    const TDataFolders folders = InitDataFolders(env);
    // A second start hands over to the running instance before it builds anything.
    TOneInstance oneInstance(TInstanceSetup::FromProcess(argc, argv, env));
    if (oneInstance.Start() == TOneInstance::Exit) return 0;
    oneInstance.SetNewInstanceHandler(NewInstanceHandler);

    QApplication app(argc, argv);
    QApplication::setApplicationName("tunaris");
    oneInstance.StartReceiving();
    ShowLoadingSplash(folders, GetUiLanguage());

    TTunarisformular window(folders);
    CreateInstanceCheck(&window);
    window.FormCreate();
    // Shown before the splash goes: the splash closing as the last window would end the program.
    window.show();
    if (SplashScreen) SplashScreen->Aktiv = false;
    const int rc = QApplication::exec();
    oneInstance.RemoveSocket();
    return rc;
}
