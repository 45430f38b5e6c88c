#pragma once
// The radio-button question with OK and Cancel: whole catalogue or chosen folders,
// the duplicate rule, and every other choice the commands ask this way.
#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;

class TRadioChoiceDialog : public QDialog {
    Q_OBJECT
public:
    TRadioChoiceDialog(const QString& caption, const QString& instruction, const QString& text,
                       const QStringList& options, QWidget* parent = nullptr);
    // The chosen button's index after OK, -1 for Cancel, Escape or the close box.
    int Answer() const;

private:
    QButtonGroup* group_;
};

// Shows the question modally: the chosen index, or -1.
int AskRadioChoice(QWidget* parent, const std::string& caption, const std::string& instruction,
                   const std::string& text, const std::vector<std::string>& options);
