#pragma once
// Hands texts the core built to the system clipboard in one go.
#include "catalogue/ports/clipboard_port.h"

// Replaces the clipboard's content with the payload's formats; false when the
// clipboard did not take them.
bool PutOnClipboard(const TClipboardPayload& payload);
