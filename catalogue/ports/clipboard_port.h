#pragma once
// The desktop's clipboard, written in several formats at once.
#include <string>

// What one clipboard write holds; the formats left empty are not offered.
struct TClipboardPayload {
    std::string Text;             // text/plain (UTF-8)
    std::string Html;             // text/html
    std::string UriList;          // text/uri-list
    std::string GnomeCopiedFiles; // x-special/gnome-copied-files
};

class TClipboardPort {
public:
    virtual ~TClipboardPort() = default;

    // Replaces the clipboard's content; false when the clipboard did not take it.
    virtual bool PutOnClipboard(const TClipboardPayload& payload) = 0;
};
