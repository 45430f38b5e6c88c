#pragma once
// Hands texts the core built to the system clipboard in one go.
#include <string>

struct TFileClipboard;

struct TClipboardPayload {
    std::string Text;             // text/plain (UTF-8)
    std::string Html;             // text/html, when not empty
    std::string UriList;          // text/uri-list, when not empty
    std::string GnomeCopiedFiles; // x-special/gnome-copied-files, when not empty
};

TClipboardPayload ClipboardPayloadOf(const TFileClipboard& file);
// Replaces the clipboard's content with the payload's formats.
void PutOnClipboard(const TClipboardPayload& payload);
