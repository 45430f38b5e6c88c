#pragma once
// Component names of the checkable menu items, as the window names its actions and
// as commands ask the port for their check marks. A typo here fails to compile
// everywhere at once.

inline constexpr const char* kVerzeichnismode = "Verzeichnismode"; // folder mode of Append
inline constexpr const char* kUseFilesize = "UseFilesize";
inline constexpr const char* kUseFiledate = "UseFiledate";
inline constexpr const char* kUmbenennen = "Umbenennen"; // rename files while scanning
inline constexpr const char* kSearchatanyPosition = "SearchatanyPosition";
inline constexpr const char* kSearchinFilenametoo1 = "SearchinFilenametoo1";
inline constexpr const char* kOnlyoneTitleperArtist1 = "OnlyoneTitleperArtist1";
inline constexpr const char* kSoundexSearch = "SoundexSearch";
inline constexpr const char* kWildcards = "Wildcards";
inline constexpr const char* kRegularexpression = "Regularexpression";
inline constexpr const char* kRememberColumnWidths1 = "RememberColumnWidths1";
inline constexpr const char* kLaunchBrowser = "LaunchBrowser";         // open a written HTML page
inline constexpr const char* kUseintrnalPlayer1 = "UseintrnalPlayer1"; // play with the internal player
inline constexpr const char* kPlayList1 = "PlayList1";                 // the play list steps on

// The type-ahead radio group, by the items' Tag 0..6 (0 switches type-ahead off).
inline constexpr const char* kTypeAheadItems[7] = {"Keineabgeschaltet1", "N10results1", "N20results1", "N50results1",
                                                   "N100results1", "N200results1", "N500results1"};
