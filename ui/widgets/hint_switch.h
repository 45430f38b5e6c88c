#pragma once
// Hints of the small windows: "short|long" hint texts, and the main window's hint switch
// (its "ShowHint" property, on while unset) carried over to a window it owns.
class QString;
class QWidget;

// The part before "|" becomes the tool tip, the part after it the "What's this" text.
void SetHint(QWidget* widget, const QString& hint);
// Copies the owner's switch into window; while it is off, no tool tip of the window shows.
void FollowOwnerHints(QWidget* window);
