/*
 * A QFileDialog that confirms replacing an existing file or link through AskYesNo, with No as the
 * default, asking about the name FinalFile will write rather than the raw selection.
 */
#include "ui/widgets/save_file_dialog.h"

#include "catalogue/texts/texts.h"
#include "platform/format.h"
#include "ui/widgets/dialog_buttons.h"

#include <QFileInfo>

#include <utility>

TSaveFileDialog::TSaveFileDialog(QWidget* parent, const QString& caption, std::function<void(int)> showHelp)
    : QFileDialog(parent, caption), showHelp_(std::move(showHelp))
{
}

QString TSaveFileDialog::FinalFile() const
{
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return {};
    // With FinalName set, both the question and the caller see the mapped name.
    return FinalName ? FinalName(files.first()) : files.first();
}

void TSaveFileDialog::accept()
{
    // A folder is entered, not replaced.
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
        // A link is a file the write would replace too.
        const QFileInfo target(FinalFile());
        // A directory under the final name is not asked about; a No returns before
        // QFileDialog::accept, so the dialog stays open.
        if ((target.exists() || target.isSymLink()) && !target.isDir() &&
            !AskYesNo(this, QString::fromStdString(Format(Texts().ReplaceFileQuestion, {target.fileName().toStdString()})),
                      showHelp_, 0, TDefaultAnswer::No))
            return;
    }
    QFileDialog::accept();
}
