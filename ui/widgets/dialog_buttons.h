#pragma once
// Buttons of the small dialogs: each named after its component, one of them the default.
#include <QString>
#include <QStringList>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QHBoxLayout;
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
