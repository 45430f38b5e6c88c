#pragma once
// The German resource module: a translation file next to the program ("tunaris.DEU",
// else "tunaris.DE") with the German window layouts, plus Qt's own German texts.
#include <string>

// Loads the module and Qt's German texts into the application; open windows re-read
// their layout texts. The ".DE" file is tried when the ".DEU" file is missing or does
// not load. False (nothing installed) when neither loads.
bool LoadGermanModule(const std::string& programPath);
// Takes the German module and Qt's texts out again (tests go back to English).
void UnloadGermanModule();
