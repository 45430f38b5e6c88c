#pragma once
// The folder dialog: browse folders on the left, collect a selection on the right.
#include <QDialog>

class QLabel;
class QListWidget;

class TDirectorySelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TDirectorySelectForm(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    void SetDirectory(const QString& folder);
    // The selection list's entries in order.
    QStringList Selection() const;

    QListWidget* DirListe() const { return dirListe_; }
    QListWidget* ListView1() const { return listView1_; }
    QString Suchtext() const { return suchtext_; }

public slots:
    void AddClick();
    void DeleteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void openEntry(int row);

    QString directory_;
    QString suchtext_;
    QLabel* path_;
    QListWidget* dirListe_;
    QListWidget* listView1_;
};
