#pragma once
// Buttons of the small dialogs and message boxes: each named after its component, one of them the default.
#include "catalogue/ports/question_port.h"

#include <QString>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QMessageBox;
class QPushButton;
class QWidget;

QPushButton* DialogButton(QWidget* parent, const QString& text, const char* name, bool isDefault = false);

struct TOkCancel {
    QPushButton* Ok;
    QPushButton* Cancel;
    QHBoxLayout* Row;
};
// An OK button (the default, accepting) and a Cancel button (rejecting) side by side.
TOkCancel OkCancelRow(QDialog* d, const QString& okText, const char* okName, const QString& cancelText,
                      const char* cancelName);

// A titled box of radio buttons named name + index ("Sorttype0", ...), added to group
// with their indices as ids; item `checked` starts selected.
QGroupBox* RadioGroupBox(QWidget* parent, const QString& title, const char* name, const QStringList& items,
                         int checked, QButtonGroup* group);

// The width a window needs to show its whole caption in a desktop's title bar, beside
// the window icon and the buttons there.
int CaptionWidth(const QWidget* window);

// The caption of a message box of that kind, in the program's language.
QString MessageBoxCaption(TMsgKind kind);
// Message texts carry paths and tag text: the box shows them as they stand.
void PlainMessageBox(QMessageBox& box);
// Names the box "MessageBox", shows its texts plain and lets its F1 key open the help
// page of its context.
void PrepareMessageBox(QMessageBox& box, const std::function<void(int)>& showHelp, int helpContext);
// A Yes/No question in the program's language whose F1 key opens the help page of its
// context; true when Yes was pressed.
bool AskYesNo(QWidget* parent, const QString& text, const std::function<void(int)>& showHelp, int helpContext,
              TDefaultAnswer defaultAnswer);
// Gives the box its Yes and No buttons ("YesButton", "NoButton"), with Enter on the
// default answer and Escape on No; answers the Yes button.
QPushButton* AddYesNoButtons(QMessageBox& box, TDefaultAnswer defaultAnswer);
// As AddYesNoButtons, then shows the box and answers whether Yes was pressed.
bool ExecYesNo(QMessageBox& box, TDefaultAnswer defaultAnswer);
