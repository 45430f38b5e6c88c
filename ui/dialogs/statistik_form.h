#pragma once
// The statistics dialog: order by name or by count, and the smallest group listed.
// It keeps no settings: each use starts from the defaults.
#include "catalogue/lists/statistics.h"

#include <QDialog>

#include <optional>

class QButtonGroup;
class QSpinBox;

class TStatistikform : public QDialog {
    Q_OBJECT
public:
    explicit TStatistikform(QWidget* parent = nullptr);
    TStatisticsChoice Choices() const;

    QButtonGroup* Sorttype() const { return sorttype_; }
    QSpinBox* NumValues() const { return numValues_; }

private:
    QButtonGroup* sorttype_;
    QSpinBox* numValues_;
};

// Shows the dialog modally; the choices after OK, nothing after Cancel or the close box.
std::optional<TStatisticsChoice> AskStatisticsChoice(QWidget* parent);
