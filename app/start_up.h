#pragma once
// Pieces of the program's start that main() runs in order.
#include <QStringList>

#include <cstdint>

struct TDataFolders;
class QWidget;
class TInstanceCheck;
class TSplashScreen;

// The loading text in the language class (0 German, else English).
QString SplashText(int uiLanguage);
// Shows the splash when the catalogue that will be loaded exists (the data folder's
// "mp3.db", after the portable switch); nullptr otherwise.
TSplashScreen* ShowLoadingSplash(const TDataFolders& folders, int uiLanguage);
// The main window's InstanceCheck1, answering every second start with no.
TInstanceCheck* CreateInstanceCheck(QWidget* window);
void InstanceCheck1NewInstance(TInstanceCheck* Sender, uint32_t ProcessId, const QStringList& Params, bool& Allow);
