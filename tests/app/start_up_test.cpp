/*
 * Checks when the start-up splash appears. ShowLoadingSplash shows one only if a catalogue file
 * exists where the chosen folder layout will load from. The global SplashScreen always matches its
 * result and turns null once the splash is deleted. SplashText picks the message by language
 * class.
 */
#include "app/start_up.h"

#include "catalogue/store/data_folder.h"
#include "ui/window/splash_screen.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {
// The folders as the program would fix them, the program file in t/prog/.
TDataFolders initFolders(const TempFolder& t)
{
    // Every folder lies under the temp tree, so each case can build its own layout.
    TFolderEnvironment env;
    env.Home = t / "home";
    env.XdgDataHome = t / "data";
    env.XdgConfigHome = t / "config";
    env.ProgramPath = t / "prog/tunaris";
    return InitDataFolders(env);
}
} // namespace

TEST(StartUp, SplashOnlyWithTheCatalogueThatWillBeLoaded)
{
    struct Case {
        const char* name;
        bool userCatalogue, portable, portableCatalogue;
        bool splash;
    };
    const Case cases[] = {
        {"first start", false, false, false, false},
        {"catalogue", true, false, false, true},
        {"portable with its own catalogue", false, true, true, true},
        // The per-user catalogue is not the one a portable start loads.
        {"portable, catalogue only per user", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder t;
        t.mkdir("prog");
        if (c.userCatalogue) t.write("data/Korvath/tunaris/mp3.db");
        // An ini beside the program makes the start portable, and the catalogue is then looked for
        // in prog/.
        if (c.portable) t.write("prog/tunaris.ini");
        if (c.portableCatalogue) t.write("prog/mp3.db");
        TSplashScreen* s = ShowLoadingSplash(initFolders(t), 1);
        EXPECT_EQ(s != nullptr, c.splash);
        EXPECT_EQ(SplashScreen.data(), s);
        if (s) {
            EXPECT_TRUE(s->isVisible());
            EXPECT_EQ(s->Nachricht->text(), "Loading Database\nPlase Wait ...");
            delete s;
        }
        // SplashScreen is a QPointer, so deleting the splash nulls it.
        EXPECT_TRUE(SplashScreen.isNull());
    }
}

TEST(StartUp, SplashTextFollowsTheLanguageClass)
{
    // Class 0 gives the German text; 1 and 2 give the same English text, spelled as shown.
    EXPECT_EQ(SplashText(0), "Lade Datenbank ein\nBitte warten Sie ...");
    EXPECT_EQ(SplashText(1), "Loading Database\nPlase Wait ...");
    EXPECT_EQ(SplashText(2), "Loading Database\nPlase Wait ...");
}
