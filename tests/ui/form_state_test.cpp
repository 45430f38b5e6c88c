/*
 * Checks that the state of a window's controls is written to an ini section and read back into
 * another window. TestWindow holds one named control of each kind the store handles, plus controls
 * it must skip: the plain-text memo, and an edit inside a child dialog. One window saves. A second
 * window with a "_1" suffix on its name then loads. The second test loads a hand-written file with
 * out-of-range indexes, a number containing a comma, and a combo text that disagrees with its
 * index, to show how loading bounds, drops or prefers them.
 */
#include "ui/widgets/form_state_widgets.h"

#include "catalogue/store/ini_file.h"
#include "platform/files.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window with one control of each kind the store knows, plus some it must leave alone.
struct TestWindow {
    // Every control is parented to w, which owns and deletes them. The raw pointer fields stay
    // valid exactly as long as the TestWindow.
    explicit TestWindow(const char* name)
    {
        w.setObjectName(name);
        // Object names are the keys the store writes, so each control gets the name its key is
        // expected under.
        auto named = [](QObject* o, const char* n) { o->setObjectName(n); };
        named(edit = new QLineEdit(&w), "Edit1");
        named(memo = new QPlainTextEdit(&w), "Memo1");
        named(combo = new QComboBox(&w), "ComboBox1");
        // Editable, so a text that is none of its items can be set, saved and restored.
        combo->setEditable(true);
        combo->addItems({"one", "two", "three"});
        named(fixedCombo = new QComboBox(&w), "FixedCombo");
        // Not editable: only an item can be current. Its text and its index are both saved, as
        // FixedCombo and FixedComboI.
        fixedCombo->addItems({"a", "b", "c"});
        named(check = new QCheckBox(&w), "CheckBox1");
        named(box = new QGroupBox(&w), "RadioGroup1");
        // The radios carry no names. The group box's checked index is stored under RadioGroup1.
        for (int i = 0; i < 3; ++i) new QRadioButton(QString::number(i), box);
        named(group = new QButtonGroup(&w), "ButtonGroup1");
        // These radios sit in a QButtonGroup, not in a box. The group's checked button is stored
        // under the group's own name.
        for (int i = 0; i < 3; ++i) group->addButton(new QRadioButton(&w));
        named(list = new QListWidget(&w), "ListBox1");
        list->addItems({"x", "y", "z"});
        named(checks = new QListWidget(&w), "CheckListBox1");
        for (int i = 0; i < 4; ++i) {
            auto* item = new QListWidgetItem(QString::number(i), checks);
            // Checkable items add one key per item, CheckListBox10 to CheckListBox13, besides the
            // list's own key.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        auto* menu = new QMenu(&w);
        // A checkable action in a menu, not a widget, is also stored under its name, Stil2.
        named(action = menu->addAction("Stil 2"), "Stil2");
        action->setCheckable(true);
        named(spin = new QSpinBox(&w), "Limit");
        // QSpinBox allows only 0 to 99 by default; widening the range lets 5000 be set.
        spin->setRange(0, 100000);
        named(dspin = new QDoubleSpinBox(&w), "Factor");
        named(date = new QDateTimeEdit(&w), "DateTimePicker1");
        named(slider = new QSlider(&w), "TrackBar1");
        // The 0 to 1000 range is what bounds the hand-written 5000 to 1000 in the second test.
        slider->setRange(0, 1000);
        // A child dialog: the edit inside it must not be saved, and no DialogEdit key appears.
        named(dialog = new QDialog(&w), "OtherWindow");
        named(new QLineEdit(dialog), "DialogEdit");
    }
    QWidget w;
    QLineEdit* edit;
    QPlainTextEdit* memo;
    QComboBox* combo;
    QComboBox* fixedCombo;
    QCheckBox* check;
    QGroupBox* box;
    QButtonGroup* group;
    QListWidget* list;
    QListWidget* checks;
    QAction* action;
    QSpinBox* spin;
    QDoubleSpinBox* dspin;
    QDateTimeEdit* date;
    QSlider* slider;
    QDialog* dialog;
};

// Returns the position, in findChildren order, of the box's checked radio, or -1 when none is
// checked.
int checkedRadio(QGroupBox* box)
{
    auto radios = box->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i)
        if (radios[i]->isChecked()) return i;
    return -1;
}

TEST(FormStateWidgets, SaveAndRestoreEveryKind)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("tunaris.ini").toStdString();
    // Seconds and milliseconds are set so the round trip can be seen to keep them.
    const QDateTime when(QDate(2024, 7, 14), QTime(21, 45, 30, 250));
    {
        TestWindow a("RenameForm");
        a.edit->setText("Motörhead");
        a.memo->setPlainText("not stored");
        a.combo->setCurrentText("typed, not an item");
        a.fixedCombo->setCurrentIndex(2);
        a.check->setChecked(true);
        a.box->findChildren<QRadioButton*>()[1]->setChecked(true);
        a.group->buttons()[2]->setChecked(true);
        a.list->setCurrentRow(1);
        a.checks->item(0)->setCheckState(Qt::Checked);
        a.checks->item(3)->setCheckState(Qt::Checked);
        a.action->setChecked(true);
        a.spin->setValue(5000);
        a.dspin->setValue(2.5);
        a.date->setDateTime(when);
        a.slider->setValue(700);
        EXPECT_FALSE(SaveFormSettings(&a.w, ini, "RenameForm"));
    }
    // Read after a's scope has closed, so the file holds only what the save wrote.
    TMemIniFile file(ini);
    const auto keys = file.ReadSection("RenameForm");
    // Keys come in the order written: the SektionVorhanden marker first, then the controls in
    // creation order. Each combo adds an "I" key after its text. Memo1 and DialogEdit are absent.
    const std::vector<std::string> expected{"SektionVorhanden", "Edit1", "ComboBox1", "ComboBox1I", "FixedCombo",
                                            "FixedComboI", "CheckBox1", "RadioGroup1", "ButtonGroup1", "ListBox1", "CheckListBox1", "CheckListBox10",
                                            "CheckListBox11", "CheckListBox12", "CheckListBox13", "Stil2", "Limit", "Factor", "DateTimePicker1",
                                            "TrackBar1"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(file.ReadString("RenameForm", "Limit", ""), "5000");
    EXPECT_EQ(file.ReadString("RenameForm", "ComboBox1", ""), "typed, not an item");

    // A second window of the class, named with "_" and a number, reads the same section.
    TestWindow b("RenameForm_1");
    // The memo's own text must survive the load, since no key was stored for it.
    b.memo->setPlainText("mine");
    ASSERT_TRUE(LoadFormSettings(&b.w, ini, "RenameForm_1"));
    EXPECT_EQ(b.edit->text(), "Motörhead");
    EXPECT_EQ(b.memo->toPlainText(), "mine");
    EXPECT_EQ(b.combo->currentText(), "typed, not an item");
    EXPECT_EQ(b.fixedCombo->currentIndex(), 2);
    EXPECT_TRUE(b.check->isChecked());
    EXPECT_EQ(checkedRadio(b.box), 1);
    EXPECT_EQ(b.group->checkedButton(), b.group->buttons()[2]);
    EXPECT_EQ(b.list->currentRow(), 1);
    EXPECT_EQ(b.checks->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(b.checks->item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(b.checks->item(3)->checkState(), Qt::Checked);
    EXPECT_TRUE(b.action->isChecked());
    EXPECT_EQ(b.spin->value(), 5000);
    EXPECT_EQ(b.dspin->value(), 2.5);
    EXPECT_EQ(b.date->dateTime(), when);
    EXPECT_EQ(b.slider->value(), 700);
}

TEST(FormStateWidgets, OutOfRangeIndexesAndHandWrittenValues)
{
    QTemporaryDir dir;
    const std::string ini = dir.filePath("tunaris.ini").toStdString();
    // Values picked to lie outside what the controls accept: 9 radios when there are three, a -1
    // group choice, row 7 of three, an index that disagrees with the text, 5000 above the slider's
    // maximum, and a number written with a comma.
    ASSERT_FALSE(AtomicWriteFile(ini,
                                 "[Check]\nWroteSuccesful=1\n[W]\nSektionVorhanden=1\nRadioGroup1=9\nButtonGroup1=-1\nListBox1=7\n"
                                 "FixedComboI=1\nFixedCombo=c\nTrackBar1=5000\nLimit=12,4\n"));
    TestWindow w("W");
    // A button is checked beforehand, so -1 can be seen to clear the group's choice rather than
    // just leave it.
    w.group->buttons()[0]->setChecked(true);
    ASSERT_TRUE(LoadFormSettings(&w.w, ini, "W"));
    EXPECT_EQ(checkedRadio(w.box), 2);            // clamped
    EXPECT_EQ(w.group->checkedButton(), nullptr); // no choice
    // An out-of-range row selects nothing; it is not clamped the way the radio index is.
    EXPECT_EQ(w.list->currentRow(), -1);
    EXPECT_EQ(w.fixedCombo->currentText(), "c"); // the text wins over the index
    EXPECT_EQ(w.slider->value(), 1000);
    // Only the digits before the comma are taken: "12,4" becomes 12.
    EXPECT_EQ(w.spin->value(), 12);
}

} // namespace
