#pragma once
// The main window's state and commands without the window: the song table, the
// result grid, the busy flag, the base folder, the search state, and the handlers
// of the catalogue and search menus. The Qt window owns one and routes its menu
// actions and key events here; every handler runs through Dispatch.
#include "catalogue/datenrecord.h"
#include "catalogue/file_to_record.h"
#include "catalogue/folder_scan.h"
#include "catalogue/frontend.h"
#include "catalogue/result_grid.h"
#include "catalogue/search.h"
#include "catalogue/song_table.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Key codes KayUpSearch tells apart (the window passes the key as it is pressed).
constexpr int kKeyEnter = 13;

class TTunarisCore {
public:
    explicit TTunarisCore(Frontend& frontend);
    ~TTunarisCore();
    TTunarisCore(const TTunarisCore&) = delete;
    TTunarisCore& operator=(const TTunarisCore&) = delete;

    Frontend& frontend;

    // --- State (fields of the main window) ---
    TSongTable table; // Songs, Anzahl, Filenames, Dirs, Dirliste, Datenbank
    TResultGrid erg;
    TSearchState searchState;     // Searchmode, the option fields, the duration range
    bool buildflag = false;       // a catalogue command runs; Search refuses while set
    std::string Mp3basedir;       // the base music folder
    std::string SelectdirPath;    // start path of the folder browser `Selectdir`
    TReaders readers;             // Mp3info, Mp3idv1tag, MpegInfo, Wmainfo
    // Appendmode, Renamefiles (copy of `Umbenennen`), Umbenannt and Oldpath of the scans.
    TAddFileContext scan{table, readers, frontend};
    bool Usesize = false;         // copy of `UseFilesize`
    bool Usedate = false;         // copy of `UseFiledate`
    int Ntypeahead = 10;          // type-ahead limit: 0, 10, 20, 50, 100, 200 or 500
    bool Soundex = false;         // mirror of the `SoundexSearch` check
    int tracknr = 0;              // the grid row the player plays next

    // --- The dispatcher ---
    // Runs one command: an exception ends it and its text is shown as an error message.
    // A command started while a catalogue command processes window events sees the
    // song table exactly as that command has left it so far.
    void Dispatch(const std::function<void()>& command);
    // A catalogue command (New Database, Append, Synchronize, Replace, Clear) is running.
    bool DatabaseOperationRunning() const { return operationDepth_ > 0; }
    // Shows "Please wait until Database Operation is finished!" and returns true while a
    // catalogue command runs (catalogue sorts ask this before they start).
    bool RefuseWhileOperation();
    // The window is asked to close: raises ScanAborted. True when it may close now;
    // false while a catalogue command runs: the window is closed (CloseMainWindow)
    // as soon as that command has returned.
    bool FormCloseQuery();

    // --- Base folder and the four toggles ---
    void LoadBaseFolder();
    void SaveBaseFolder(const std::string& path);
    void FolderMode1Click();
    void UseFilesizeClick();
    void UseFiledateClick();
    void UmbenennenClick();

    // --- Catalogue maintenance ---
    void NewDatabaseClick();
    void AppendToDatabase();
    void Synchronize1Click();
    void ReplaceTagsClick();
    void CleardeletedfilesbuttonClick();
    void CanceladdfilesbuttonClick();
    void ClearStatusPanels();

    // --- Search commands ---
    void SuchbuttonClick();
    // Key released in a search box (key pressed in `MaxErg`).
    void KayUpSearch(int key);
    // A type-ahead radio item: its Tag 0..6.
    void NTypeAheadSettingsClick(int tag);
    void SearchatanyPositionClick();
    void SearchinFilenametoo1Click();
    void OnlyoneTitleperArtist1Click();
    void SoundexSearchClick();
    void WildcardsearchClick();
    void SearchregexClick();
    void ResetsearchbuttonClick();
    void itles1Click();
    void Album1Click();
    void Artists1Click();
    void Userfield2Click();
    void AllFields1Click();
    void SelectTitelasSearch1Click();
    void SelectArtistasSearch1Click();
    void SelectAlbumasSearch1Click();
    void ListofSongsofafolder1Click();
    // The histories of the title, album and artist boxes from and to the data folder.
    void LoadSearchHistories();
    void SaveSearchHistories();
    // The `Soundex` mirror from the restored `SoundexSearch` check (at start-up).
    void RestoreSoundexMirror();

    // --- Database sort menu (refused while a catalogue command runs) ---
    void ByTitle1Click();
    void ByAlbum1Click();
    void ByArtist1Click();
    void ByDuration1Click();
    void ByDate1Click();
    void ByFilename1Click();

    // --- User field ---
    void UserField1Click();

    // Menu item names, as the window's actions are named.
    static const char* const kTypeAheadItems[7];

private:
    class OperationScope;
    friend class OperationScope;
    struct RemovalPass;

    // Runs a catalogue command unless one is running already.
    void runCatalogueCommand(void (TTunarisCore::*body)());
    void newDatabase();
    void appendToDatabase();
    void synchronize();
    void replaceTags();
    void clearMissing();
    // Links to the catalogue sort.
    void sortDatabaseSilent(int mode);
    void restoreSortMode();
    void sortMenu(int mode);

    void rereadSong(Datenrecord& rec, const std::string& path, const struct TFileState& st, int& changed);
    void search(int limit);
    void selectAsSearch(TSearchBox box, int column);
    void toggle(const char* item);
    void clearHistories(std::initializer_list<TSearchBox> boxes);

    // The removal pass in progress, whose gap is closed before any other command runs.
    RemovalPass* removal_ = nullptr;
    int operationDepth_ = 0;
    bool closePending_ = false;
};
