#pragma once
// The missing-tags dialog: which tags count, whole catalogue or search result, and
// folder lines or song lines. It keeps no settings: each use starts from the defaults.
#include "catalogue/lists/missing_tags.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QListWidget;

class TExportmissingtagsform : public QDialog {
    Q_OBJECT
public:
    explicit TExportmissingtagsform(QWidget* parent = nullptr);
    // The choices as the controls hold them.
    TMissingTagsChoice Choices() const;

    QListWidget* auswahl() const { return auswahl_; }
    QButtonGroup* ExportRange() const { return exportRange_; }
    QCheckBox* foldermode() const { return foldermode_; }

private:
    QListWidget* auswahl_;
    QButtonGroup* exportRange_;
    QCheckBox* foldermode_;
};

// Shows the dialog modally; the choices after OK, nothing after Cancel or the close box.
std::optional<TMissingTagsChoice> AskMissingTagsChoice(QWidget* parent);
