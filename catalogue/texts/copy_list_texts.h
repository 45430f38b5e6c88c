#pragma once
// Message texts of the copy list, with their built-in English values; the German table
// replaces them.
#include <string>

struct TCopyListTexts {
    std::string SelectTarget = "Select Target-folder";
    std::string CopyFile = "Copy File ";
    std::string CopyFinished = "Copy finished!";
    std::string CopyFailed = "%d files could not be copied:"; // then one line per file
};
