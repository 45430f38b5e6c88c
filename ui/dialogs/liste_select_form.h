#pragma once
// The list chooser: several entries of a list the caller fills.
#include <QDialog>

class QListWidget;

class TListeSelectform : public QDialog {
    Q_OBJECT
public:
    explicit TListeSelectform(QWidget* parent = nullptr);
    QListWidget* Liste() const { return liste_; }
    // Indexes of the selected entries in list order.
    QList<int> SelectedRows() const;

private:
    QListWidget* liste_;
};
