/*
 * Splits "short|long" hints into a tool tip and a "What's this" text, and copies the owner's
 * ShowHint switch onto a window, whose one HintFilter then drops the tool-tip events of the window
 * and its child widgets while that switch is off.
 */
#include "ui/widgets/hint_switch.h"

#include <QEvent>
#include <QString>
#include <QWidget>

namespace {
class HintFilter : public QObject {
public:
    explicit HintFilter(QWidget* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returning true swallows the event: only ToolTip events, and only while ShowHint reads
        // false.
        return e->type() == QEvent::ToolTip && !window_->property("ShowHint").toBool();
    }

private:
    QWidget* window_;
};
} // namespace

void SetHint(QWidget* widget, const QString& h)
{
    widget->setToolTip(h.section('|', 0, 0));
    widget->setWhatsThis(h.contains('|') ? h.section('|', 1) : h);
}

void FollowOwnerHints(QWidget* window)
{
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QVariant on = owner ? owner->property("ShowHint") : QVariant();
    window->setProperty("ShowHint", on.isNull() || on.toBool());
    auto* filter = window->findChild<HintFilter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new HintFilter(window);
        window->installEventFilter(filter);
        for (QWidget* w : window->findChildren<QWidget*>()) w->installEventFilter(filter);
    }
}
