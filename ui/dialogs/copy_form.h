#pragma once
// The copy list window: the paths of songs to copy together into one folder, and the
// album title to stamp into the copies. Created at start, it lives for the whole run.
#include <QDialog>

#include <string>
#include <vector>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TCopyForm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyForm(QWidget* parent = nullptr);

    QListWidget* Liste() const { return liste_; }
    QGroupBox* Action() const { return action_; }
    QPushButton* Kopieren() const { return kopieren_; }
    QPushButton* Delete() const { return delete_; }
    QPushButton* Alldelete() const { return alldelete_; }
    QLineEdit* Album() const { return album_; }

    // Paths keep their own bytes; the list shows them as UTF-8.
    void AddItem(const std::string& path);
    std::vector<std::string> Items() const;

    void FormShow();
    void DeleteClick();
    void AlldeleteClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QListWidget* liste_;
    QGroupBox* action_;
    QPushButton* kopieren_;
    QPushButton* delete_;
    QPushButton* alldelete_;
    QLineEdit* album_;
};
