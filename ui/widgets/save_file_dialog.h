#pragma once
// The save dialog of every file the program writes at the user's choice: it asks before it
// replaces a file, in the program's language with No as the default, about the name that
// will be written; No leaves the dialog open with the name as it was.
#include <QFileDialog>
#include <QString>

#include <functional>

class TSaveFileDialog : public QFileDialog {
public:
    // showHelp opens the help page of the question's context (F1).
    TSaveFileDialog(QWidget* parent, const QString& caption, std::function<void(int)> showHelp);

    // The name that is written for a chosen one; unset, the chosen name (the default
    // extension added) is written as it stands.
    std::function<QString(const QString&)> FinalName;
    // The name to write, once the dialog was accepted; empty when none was chosen.
    QString FinalFile() const;

    void accept() override;

private:
    std::function<void(int)> showHelp_;
};
