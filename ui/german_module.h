#pragma once
// The German resource module: a translation file next to the program ("tunaris.DEU",
// else "tunaris.DE") with the German window layouts, plus Qt's own German texts.
#include <QString>

#include <string>

// The module's file for a program file, or empty when neither name is there.
QString GermanModulePath(const std::string& programPath);
// Loads the module and Qt's German texts into the application; open windows re-read
// their layout texts. False (nothing installed) when the module is missing or not a
// translation file.
bool LoadGermanModule(const std::string& programPath);
// Takes the German module and Qt's texts out again (tests go back to English).
void UnloadGermanModule();
