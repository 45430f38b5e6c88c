#pragma once
// Recursive folder walks for the catalogue commands. Each folder is read whole and
// its entries handled in a fixed order (case-folded, then bytewise), so a scan is
// reproducible; links to folders are followed, but a walk enters each folder (device,
// inode) once, by the first path that reaches it in that order.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TProgressPort;

// What a walk reads while it runs.
struct TScanControl {
    // The cancel flag of the catalogue operations: raised by Cancel and by closing the
    // main window, cleared by each scanning command when it starts.
    bool ScanAborted = false;
    int ScanDelayMs = 0; // pause before each folder
};

struct TScanEntry {
    std::string Name;
    bool IsDirectory = false; // a folder, or a link to one
};

// Called with the folder (ending in '/') and the entry found; the walks ignore the result.
using ScanCallback = std::function<bool(const std::string& folder, const TScanEntry& entry)>;

// Callback for every regular file matching Mask, in StartFolder and all folders below.
void ScanFiles(const std::string& StartFolder, const std::string& Mask, const ScanCallback& Callback,
               const TScanControl& Control = {});
// Callback for every folder matching Mask and for every subfolder, in StartFolder and
// all folders below it; StartFolder itself never reaches the callback.
void ScanDirectories(const std::string& StartFolder, const std::string& Mask, const ScanCallback& Callback,
                     const TScanControl& Control = {});

struct TFoundFile {
    std::string Path;
    uint32_t Folder = 0; // the walk's count of the folder it lies in, from 1
    bool IsLink = false; // what it names may change while the walk's files are renamed
    bool IsFile = true;  // false: a link that named nothing when its folder was read
};

// One walk for several masks: the regular files (links to them included) matching
// each mask, one list per mask, each in the order ScanFiles with that mask alone gives;
// WithDeadLinks adds the links that name nothing, in their places.
// With a progress port, the window's input is handled after every kFoldersPerEvents
// folders, so a long walk can be cancelled.
std::vector<std::vector<TFoundFile>> CollectFiles(const std::string& StartFolder, const std::vector<std::string>& Masks,
                                                  const TScanControl& Control = {}, bool WithDeadLinks = false,
                                                  TProgressPort* progress = nullptr);
inline constexpr uint32_t kFoldersPerEvents = 128;

// Names of the regular files (links to them included) matching Mask in Folder itself,
// no subfolders, in the walks' order; empty when the folder cannot be read.
std::vector<std::string> ListFiles(const std::string& Folder, const std::string& Mask);

// A folder is ready when it exists and can be listed (full and read-only file systems are walked).
bool DriveReady(const std::string& Path);
// Waits, letting the window handle its input, when Milliseconds is 1 or more.
void ScanDelay(int Milliseconds, TProgressPort* progress = nullptr);
// Gives a file the owner's write permission; a link and the file it names are left
// alone, and failures are ignored.
void ClearReadOnly(const std::string& FileName);

// Wildcard match as a folder search does it: '*' and '?', letters without case,
// "*.*" matches every name.
bool MatchesMask(const std::string& name, const std::string& mask);
