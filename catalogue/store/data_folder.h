#pragma once
// Where the program keeps its files: the data folder, the settings file, the
// program folder and the user's documents and music folders. Folder values end with '/'.
#include <string>

// What the folders are derived from; tests build their own so they can run side by side.
struct TFolderEnvironment {
    std::string Home;
    std::string XdgDataHome;   // empty or relative: ~/.local/share
    std::string XdgConfigHome; // empty or relative: ~/.config (holds user-dirs.dirs)
    std::string TmpDir;        // empty: /tmp
    std::string ProgramPath;   // the running program file

    // From the process: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, TMPDIR, /proc/self/exe.
    static TFolderEnvironment FromProcess();
};

// Where the program's files are, fixed once at start.
struct TDataFolders {
    std::string SettingsFolder;  // data folder, holds "mp3.db", the histories, the settings file
    std::string IniFileName;     // SettingsFolder + program base name + ".ini"
    std::string ProgramPath;     // the program file (its language module lies beside it)
    std::string ProgramFolder;   // folder of the program file
    std::string DocumentsFolder; // the user's documents folder
    std::string MusicFolder;     // the user's music folder
    bool PortableMode = false;   // a settings file next to the program made it the data folder
};

// The program file's name without folder and extension ("tunaris").
std::string ProgramBaseName(const TFolderEnvironment& env);
// Data home + "Korvath/" + program base name + "/", created when missing.
std::string GetSettingsFolder(const TFolderEnvironment& env);
// $TMPDIR or /tmp, with a final '/'.
std::string GetTempDir(const TFolderEnvironment& env);
// A folder of ~/.config/user-dirs.dirs ("DOCUMENTS", "MUSIC", ...), else HOME + fallback.
std::string UserDirFolder(const TFolderEnvironment& env, const std::string& name, const std::string& fallback);
// A settings value in double quotes when it starts or ends with a blank or a quote, so
// that it reads back unchanged; other texts are returned as they are.
std::string QuoteIfNeeded(const std::string& Text);

// The folders, found once at start before any setting is read: also the
// portable-mode switch (a settings file next to the program), so a setting read at
// start and written later always lands in the same file. Creates the data folder,
// runs the program-folder write probe and removes the data folder's temporary files
// left by a crashed save.
TDataFolders InitDataFolders(const TFolderEnvironment& env);
