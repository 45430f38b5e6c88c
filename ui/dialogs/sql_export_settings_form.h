#pragma once
// The export field chooser: which of the 15 export fields an export writes.
#include <QDialog>

#include <vector>

class QListWidget;

class TSqlExportsettingsform : public QDialog {
    Q_OBJECT
public:
    explicit TSqlExportsettingsform(QWidget* parent = nullptr);
    QListWidget* liste() const { return liste_; }
    // Checked state of export field 0..14.
    std::vector<bool> Fields() const;

private:
    void setAll(bool on);
    QListWidget* liste_;
};
