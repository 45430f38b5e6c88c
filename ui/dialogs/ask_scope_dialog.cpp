/*
 * Shows a modal question with an icon, a large instruction, wrapped body text, one radio button
 * per option, and OK and Cancel. The options go into one button group whose ids equal their list
 * positions, so Answer maps the checked button straight back to an index. AskRadioChoice converts
 * the std::string arguments, runs the dialog with exec and returns Answer. Answer is -1 unless the
 * dialog was accepted.
 */
#include "ui/dialogs/ask_scope_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TRadioChoiceDialog::TRadioChoiceDialog(const QString& caption, const QString& instruction, const QString& text,
                                       const QStringList& options, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this))
{
    setObjectName("RadioChoiceDialog");
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName("Icon");
    // The application's window icon is preferred; the style's question icon is used only when none
    // is set.
    icon->setPixmap(QApplication::windowIcon().isNull()
                        ? style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32)
                        : QApplication::windowIcon().pixmap(32));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* main = new QLabel(instruction, this);
    main->setObjectName("MainInstruction");
    QFont f = main->font();
    // Example: a 9-point font becomes 11.7 points.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    main->setFont(f);
    texts->addWidget(main);
    auto* body = new QLabel(text, this);
    body->setObjectName("Content");
    body->setWordWrap(true);
    texts->addWidget(body);
    head->addLayout(texts, 1);
    v->addLayout(head);
    for (int i = 0; i < options.size(); ++i) {
        auto* r = new QRadioButton(options[i], this);
        r->setObjectName(QString("Radio%1").arg(i));
        group_->addButton(r, i);
        // The first option starts checked, so OK yields an index whenever there is at least one
        // option.
        if (i == 0) r->setChecked(true);
        v->addWidget(r);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OkButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
    // Example: a size hint of 300 by 200 becomes a fixed 380 by 200.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}

// With no options no button is checked, so checkedId gives -1 even after OK.
int TRadioChoiceDialog::Answer() const { return result() == QDialog::Accepted ? group_->checkedId() : -1; }

int AskRadioChoice(QWidget* parent, const std::string& caption, const std::string& instruction,
                   const std::string& text, const std::vector<std::string>& options)
{
    QStringList opts;
    for (const auto& o : options) opts << QString::fromStdString(o);
    TRadioChoiceDialog d(QString::fromStdString(caption), QString::fromStdString(instruction),
                         QString::fromStdString(text), opts, parent);
    d.exec();
    return d.Answer();
}
