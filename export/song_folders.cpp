/*
 * Filters catalogue indices by folder, where an empty folder matches every song. SongsInFolders
 * caps the count at the smaller of Anzahl and the record vector, then either walks songs and stops
 * at each song's first matching folder, or walks folders and marks taken songs so that a song
 * keeps the place of the first folder holding it.
 */
#include "export/song_folders.h"

#include "platform/paths.h"

#include <algorithm>

bool SongInFolder(std::string_view path, std::string_view folder)
{
    return folder.empty() || IsUnderFolder(path, folder);
}

std::vector<int32_t> SongsInFolders(const TSongTable& table, const std::vector<std::string>& folders,
                                    TFolderOrder order)
{
    std::vector<int32_t> songs;
    const int32_t count = std::min<int32_t>(table.Anzahl, static_cast<int32_t>(table.Songs.size()));
    auto path = [&](int32_t i) { return table.Songs[static_cast<size_t>(i)].Dateiname.Bytes(); };
    if (order == TFolderOrder::SongMajor) {
        for (int32_t i = 0; i < count; ++i) {
            for (const std::string& f : folders) {
                if (SongInFolder(path(i), f)) {
                    songs.push_back(i);
                    break;
                }
            }
        }
        return songs;
    }
    // Folders {/m/b, /m} with songs /m/a and /m/b/c give {1, 0}.
    std::vector<bool> taken(static_cast<size_t>(count), false);
    for (const std::string& f : folders) {
        for (int32_t i = 0; i < count; ++i) {
            if (!taken[static_cast<size_t>(i)] && SongInFolder(path(i), f)) {
                taken[static_cast<size_t>(i)] = true;
                songs.push_back(i);
            }
        }
    }
    return songs;
}
