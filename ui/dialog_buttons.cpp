/*
 * Builds dialog push buttons and the usual OK/Cancel pair. Only the default button reacts to
 * Enter, and the pair is wired to accept and reject.
 */
#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QPushButton* DialogButton(QWidget* parent, const QString& text, const char* name, bool isDefault)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With auto-default off, Enter does not press this button when it has focus.
    if (isDefault) b->setDefault(true);
    else b->setAutoDefault(false);
    return b;
}

TOkCancel OkCancelRow(QDialog* d, const QString& okText, const char* okName, const QString& cancelText,
                      const char* cancelName)
{
    // The row layout starts without a parent; the caller must add it to a layout.
    TOkCancel r{DialogButton(d, okText, okName, true), DialogButton(d, cancelText, cancelName), new QHBoxLayout};
    r.Row->addWidget(r.Ok);
    r.Row->addWidget(r.Cancel);
    QObject::connect(r.Ok, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(r.Cancel, &QPushButton::clicked, d, &QDialog::reject);
    return r;
}
