/*
 * Wraps a window's named Qt controls in TFormControl adapters so the Qt-free SaveFormSettings and
 * LoadFormSettings overloads can read and write them. collect walks the object tree depth first,
 * adapterFor picks one adapter per widget type, and the QWidget overloads hand plain pointers to
 * the Qt-free ones while the owning vector keeps the adapters alive until they return. Adapters
 * hold QPointer guards and never own their widgets.
 */
#include "ui/widgets/form_state_widgets.h"

#include "platform/datetime.h"

#include <QAbstractButton>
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
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Both helpers convert through UTF-8, so text round-trips between std::string and QString.
QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string us(const QString& s) { return s.toUtf8().toStdString(); }

// Base of the adapters: the kind, the name and a guarded pointer to the widget.
template <class W, TFormControlKind K>
class Adapter : public TFormControl {
public:
    explicit Adapter(W* w) : w_(w) {}
    TFormControlKind Kind() const override { return K; }
    std::string Name() const override { return us(w_->objectName()); }

protected:
    // A QPointer reads null once the widget is destroyed; the adapter does not delete it.
    QPointer<W> w_;
};

class EditAdapter : public Adapter<QLineEdit, TFormControlKind::Edit> {
public:
    using Adapter::Adapter;
    std::string Text() const override { return us(w_->text()); }
    void SetText(const std::string& t) override { w_->setText(qs(t)); }
};

class ComboAdapter : public Adapter<QComboBox, TFormControlKind::ComboBox> {
public:
    using Adapter::Adapter;
    std::string Text() const override { return us(w_->currentText()); }
    // An editable combo shows any text; a fixed one selects the item of that text if it has one.
    void SetText(const std::string& t) override { w_->setCurrentText(qs(t)); }
    int ItemIndex() const override { return w_->currentIndex(); }
    // An index outside the items, such as 5 in a three-item combo or -2, becomes -1, which clears
    // the selection.
    void SetItemIndex(int i) override { w_->setCurrentIndex(i >= 0 && i < w_->count() ? i : -1); }
};

// Check boxes and menu actions: a check mark.
template <class W, TFormControlKind K>
class CheckedAdapter : public Adapter<W, K> {
public:
    using Adapter<W, K>::Adapter;
    bool Checked() const override { return this->w_->isChecked(); }
    void SetChecked(bool c) override { this->w_->setChecked(c); }
};
using CheckBoxAdapter = CheckedAdapter<QCheckBox, TFormControlKind::CheckBox>;
using ActionAdapter = CheckedAdapter<QAction, TFormControlKind::MenuItem>;

// A radio group over an ordered list of buttons; the index clamps to the buttons there are.
class RadioGroupAdapter : public TFormControl {
public:
    // owner supplies the name (the button group or the group box); group is null for group-box
    // radios.
    RadioGroupAdapter(QObject* owner, QList<QAbstractButton*> buttons, QButtonGroup* group)
        : owner_(owner), group_(group)
    {
        for (auto* b : buttons) buttons_ << QPointer<QAbstractButton>(b);
    }
    TFormControlKind Kind() const override { return TFormControlKind::RadioGroup; }
    std::string Name() const override { return us(owner_->objectName()); }
    int ItemIndex() const override
    {
        // The answer is the position in the list, not the button-group id; -1 when none is
        // checked.
        for (int i = 0; i < buttons_.size(); ++i)
            if (buttons_[i] && buttons_[i]->isChecked()) return i;
        return -1;
    }
    void SetItemIndex(int i) override
    {
        // Three buttons: 7 becomes 2 and -5 becomes -1, meaning no choice; an empty list always
        // gives -1.
        i = std::clamp(i, -1, static_cast<int>(buttons_.size()) - 1);
        if (i >= 0) {
            if (buttons_[i]) buttons_[i]->setChecked(true);
            return;
        }
        // No choice: exclusive buttons refuse to be unchecked one by one.
        const bool exclusive = group_ && group_->exclusive();
        if (group_) group_->setExclusive(false);
        for (auto& b : buttons_) {
            if (!b) continue;
            // Each button's own auto-exclusive flag is off only around its uncheck and then
            // restored, as is the group's exclusivity after the loop.
            const bool autoEx = b->autoExclusive();
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(autoEx);
        }
        if (group_) group_->setExclusive(exclusive);
    }

private:
    QPointer<QObject> owner_;
    QPointer<QButtonGroup> group_;
    QList<QPointer<QAbstractButton>> buttons_;
};

class ListBoxAdapter : public Adapter<QListWidget, TFormControlKind::ListBox> {
public:
    using Adapter::Adapter;
    int ItemIndex() const override { return w_->currentRow(); }
    void SetItemIndex(int i) override
    {
        // For an out-of-range index the selection is cleared as well as the current row.
        if (i >= 0 && i < w_->count()) {
            w_->setCurrentRow(i);
        } else {
            w_->setCurrentRow(-1);
            w_->clearSelection();
        }
    }
};

class CheckListAdapter : public Adapter<QListWidget, TFormControlKind::CheckListBox> {
public:
    using Adapter::Adapter;
    int Count() const override { return w_->count(); }
    // item(i) is used unchecked: i must lie in 0..Count()-1.
    bool ItemChecked(int i) const override { return w_->item(i)->checkState() == Qt::Checked; }
    void SetItemChecked(int i, bool c) override { w_->item(i)->setCheckState(c ? Qt::Checked : Qt::Unchecked); }
};

class SpinAdapter : public Adapter<QSpinBox, TFormControlKind::NumericEdit> {
public:
    using Adapter::Adapter;
    double Value() const override { return w_->value(); }
    void SetValue(double v) override
    {
        // Rounds, then clamps to the box's range: with 0..10, 2.5 gives 3 and 12 gives 10.
        w_->setValue(static_cast<int>(std::clamp<double>(std::round(v), w_->minimum(), w_->maximum())));
    }
};

class DoubleSpinAdapter : public Adapter<QDoubleSpinBox, TFormControlKind::NumericEdit> {
public:
    using Adapter::Adapter;
    double Value() const override { return w_->value(); }
    // No clamping here; QDoubleSpinBox bounds the value itself.
    void SetValue(double v) override { w_->setValue(v); }
};

class DateTimeAdapter : public Adapter<QDateTimeEdit, TFormControlKind::DateTimePicker> {
public:
    using Adapter::Adapter;
    // The widget's milliseconds since the epoch are converted to and from the double date-time
    // value through the platform helpers.
    double Value() const override { return UnixMsToDateTime(w_->dateTime().toMSecsSinceEpoch()); }
    void SetValue(double v) override { w_->setDateTime(QDateTime::fromMSecsSinceEpoch(DateTimeToUnixMs(v))); }
};

class SliderAdapter : public Adapter<QSlider, TFormControlKind::TrackBar> {
public:
    using Adapter::Adapter;
    int Position() const override { return w_->value(); }
    void SetPosition(int p) override { w_->setValue(p); }
};

// A list counts as a check list when any item carries check-state data; an empty list gets the
// plain list adapter.
bool hasCheckableItems(const QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::CheckStateRole).isValid()) return true;
    return false;
}

std::unique_ptr<TFormControl> adapterFor(QObject* o)
{
    // The first matching cast wins; an object of no listed type gets null, which collect simply
    // skips.
    if (auto* w = qobject_cast<QDateTimeEdit*>(o)) return std::make_unique<DateTimeAdapter>(w);
    if (auto* w = qobject_cast<QSpinBox*>(o)) return std::make_unique<SpinAdapter>(w);
    if (auto* w = qobject_cast<QDoubleSpinBox*>(o)) return std::make_unique<DoubleSpinAdapter>(w);
    if (auto* w = qobject_cast<QLineEdit*>(o)) return std::make_unique<EditAdapter>(w);
    if (auto* w = qobject_cast<QComboBox*>(o)) return std::make_unique<ComboAdapter>(w);
    if (auto* w = qobject_cast<QCheckBox*>(o)) return std::make_unique<CheckBoxAdapter>(w);
    if (auto* w = qobject_cast<QListWidget*>(o)) {
        if (hasCheckableItems(w)) return std::make_unique<CheckListAdapter>(w);
        return std::make_unique<ListBoxAdapter>(w);
    }
    if (auto* w = qobject_cast<QSlider*>(o)) return std::make_unique<SliderAdapter>(w);
    if (auto* w = qobject_cast<QAction*>(o)) return std::make_unique<ActionAdapter>(w);
    if (auto* g = qobject_cast<QButtonGroup*>(o)) return std::make_unique<RadioGroupAdapter>(g, g->buttons(), g);
    // A group box without direct radio children gets no adapter, though collect still visits its
    // children.
    if (auto* box = qobject_cast<QGroupBox*>(o)) {
        QList<QAbstractButton*> radios;
        for (auto* r : box->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) radios << r;
        if (!radios.isEmpty()) return std::make_unique<RadioGroupAdapter>(box, radios, nullptr);
    }
    return nullptr;
}

void collect(QObject* parent, std::vector<std::unique_ptr<TFormControl>>& out)
{
    // Depth first in child order, so a parent's adapter comes before those of its children.
    for (QObject* child : parent->children()) {
        // Another window keeps its own section.
        if (qobject_cast<QDialog*>(child) || qobject_cast<QMainWindow*>(child)) continue;
        const QString name = child->objectName();
        // Unnamed objects and Qt's internal "qt_" children get no adapter, but their children are
        // still walked.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_"))) {
            if (auto a = adapterFor(child)) out.push_back(std::move(a));
        }
        // The inner line edits and buttons of compound controls are theirs, not the window's.
        if (qobject_cast<QComboBox*>(child) || qobject_cast<QAbstractSpinBox*>(child)) continue;
        collect(child, out);
    }
}

// The pointers do not own: they stay valid only while owned exists and is not resized.
TFormControls pointers(const std::vector<std::unique_ptr<TFormControl>>& owned)
{
    TFormControls out;
    out.reserve(owned.size());
    for (const auto& c : owned) out.push_back(c.get());
    return out;
}

} // namespace

std::vector<std::unique_ptr<TFormControl>> FormControlsOf(QObject* window)
{
    std::vector<std::unique_ptr<TFormControl>> out;
    collect(window, out);
    return out;
}

std::error_code SaveFormSettings(QWidget* window, const std::string& iniPath, const std::string& name)
{
    auto controls = FormControlsOf(window);
    // controls lives until this call returns, so every pointer handed on stays valid during the
    // save.
    return SaveFormSettings(pointers(controls), iniPath, name);
}

bool LoadFormSettings(QWidget* window, const std::string& iniPath, const std::string& name, TWriteFailures* failures)
{
    auto controls = FormControlsOf(window);
    // failures is passed through as given, null included.
    return LoadFormSettings(pointers(controls), iniPath, name, failures);
}
