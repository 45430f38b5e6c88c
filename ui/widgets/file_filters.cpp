/*
 * Turns pipe-separated filter pairs into Qt's ";;"-separated dialog filters.
 */
#include "ui/widgets/file_filters.h"

#include <QStringList>

QString QtFileFilter(std::string_view filter)
{
    const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList out;
    // "Text (*.txt)|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*)"; a last part without
    // a mask is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const qsizetype open = description.lastIndexOf('(');
        if (open > 0 && description.endsWith(')')) description = description.left(open).trimmed();
        QString mask = parts[i + 1].trimmed();
        mask.replace(';', ' ');
        if (mask == "*.*") mask = "*";
        out << description + " (" + mask + ")";
    }
    return out.join(";;");
}
