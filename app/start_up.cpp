/*
 * Start-up steps main runs: the loading splash appears only when the catalogue file exists, and
 * the main window gets the one TInstanceCheck, wired to a callback that refuses every second
 * start.
 */
#include "app/start_up.h"

#include "app/instance_check.h"
#include "catalogue/store/data_folder.h"
#include "platform/paths.h"
#include "ui/window/splash_screen.h"

QString SplashText(int uiLanguage)
{
    // "Plase" is the program's own wording.
    return uiLanguage == 0 ? QStringLiteral("Lade Datenbank ein\nBitte warten Sie ...") : QStringLiteral("Loading Database\nPlase Wait ...");
}

TSplashScreen* ShowLoadingSplash(const TDataFolders& folders, int uiLanguage)
{
    // No catalogue means nothing to load: no splash, and SplashScreen is left untouched.
    if (!FileExists(folders.SettingsFolder + "mp3.db")) return nullptr;
    SplashScreen = new TSplashScreen;
    SplashScreen->SetzeNachricht(SplashText(uiLanguage));
    return SplashScreen;
}

TInstanceCheck* CreateInstanceCheck(QWidget* window)
{
    auto* check = new TInstanceCheck(window);
    check->setObjectName("InstanceCheck1");
    check->OnNewInstance = InstanceCheck1NewInstance;
    return check;
}

// Refusing makes DoNewInstance bring the main window to the front.
void InstanceCheck1NewInstance(TInstanceCheck*, uint32_t, const QStringList&, bool& Allow) { Allow = false; }
