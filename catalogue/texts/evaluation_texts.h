#pragma once
// Texts of the statistics page, the folder summary and the missing-tags list, with
// their built-in English values; the language switch hands in its own.
#include <string>

struct TEvaluationTexts {
    // Statistics page, first column head by kind (albums and genres read "Album" and
    // "Genre" in every language); the same words as the result grid's captions.
    std::string Artist = "Artist";
    std::string Year = "Year";
    std::string Duration = "Duration";
    std::string StatisticsNumberOfSongs = "Number of Songs";
    // Folder summary page; its "Number of Songs" has a German twin of its own.
    std::string Level = "Level ";
    std::string FolderNumberOfSongs = "Number of Songs";
    std::string TotalLength = "Total Length";
    // Messages of the commands.
    std::string IncompleteTagsFound = "%d Files with incomplete Tags found.";
    std::string NoSubfolders =
        "This function only works if you use Subfolders to organise the mudisc. This is not the case here.!";
};
