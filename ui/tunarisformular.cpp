/*
 * Builds the main window's widgets: a menu bar of nine menus, a two-row result table as the
 * central widget and six status-bar labels, each with an object name. Nothing is connected here;
 * the table and labels are reached through erg() and StatusPanel().
 */
#include "ui/tunarisformular.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>

TTunarisformular::TTunarisformular(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("Tunarisformular");
    setWindowTitle("Tunaris");
    static const char* const menus[][2] = {
        {"Files1", "&Files"}, {"Export1", "Export"}, {"Search1", "&Search"}, {"Action1", "&Action"},
        {"Evaluation1", "&Evaluation"}, {"Sort1", "&Sort"}, {"Settings1", "&Settings"}, {"Stil1", "Stil"},
        {"Help1", "&Help"},
    };
    // Only the caption passes through tr; the object names ("Files1", ...) stay untranslated.
    for (const auto& m : menus) menuBar()->addMenu(tr(m[1]))->setObjectName(m[0]);

    // Row 0 holds the column captions and row 1 a "n/a" value per column; with both headers hidden
    // the captions show as ordinary cells. Column 5 has an empty caption.
    erg_ = new QTableWidget(2, 7, this);
    erg_->setObjectName("erg");
    erg_->horizontalHeader()->hide();
    erg_->verticalHeader()->hide();
    static const char* const captions[] = {"Title", "Album", "Artist", "Year", "Duration", "", "Filename"};
    for (int c = 0; c < 7; ++c) {
        erg_->setItem(0, c, new QTableWidgetItem(captions[c]));
        erg_->setItem(1, c, new QTableWidgetItem("n/a"));
    }
    setCentralWidget(erg_);

    statusBar()->setObjectName("StatusBar1");
    // Every panel gets stretch factor 1, so the six share the status bar's width.
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        statusBar()->addWidget(panels_[i], 1);
    }
    resize(1000, 700);
}

TTunarisformular::~TTunarisformular() = default;
