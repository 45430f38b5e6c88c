/*
 * Builds one QMimeData from the payload's text, HTML, URI list and GNOME file list, hands it to
 * the system clipboard and reports whether text can be read back.
 */
#include "ui/services/clipboard_put.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
// Copies exactly size() bytes, so embedded NUL bytes are kept.
QByteArray bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
} // namespace

bool PutOnClipboard(const TClipboardPayload& payload)
{
    // setMimeData takes ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(bytes(payload.Text)));
    // Empty optional formats are left out; the plain text is set in every case, even when empty.
    if (!payload.Html.empty()) data->setHtml(QString::fromUtf8(bytes(payload.Html)));
    // The URI lists go over unchanged: their bytes are already percent-encoded.
    if (!payload.UriList.empty()) data->setData("text/uri-list", bytes(payload.UriList));
    if (!payload.GnomeCopiedFiles.empty()) data->setData("x-special/gnome-copied-files", bytes(payload.GnomeCopiedFiles));
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    // Reading back detects a clipboard that did not accept the data.
    const QMimeData* now = clipboard->mimeData();
    return now && now->hasText();
}
