/*
 * Reads and writes text on Qt's clipboard when a QGuiApplication runs, and otherwise keeps it in
 * an in-process optional.
 */
#include "platform/foundation/Pasteboard.h"

#include <QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace velomi {

namespace {

QClipboard* systemClipboard()
{
    // Null with no application or with only a QCoreApplication, which selects the fallback.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

} // namespace

Pasteboard& Pasteboard::general()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

std::optional<QString> Pasteboard::string() const
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return m_fallback;
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    // With a real clipboard, content that is not text gives nothing, whatever the fallback holds.
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

void Pasteboard::setString(const QString& text)
{
    if (QClipboard* clipboard = systemClipboard())
        clipboard->setText(text, QClipboard::Clipboard);
    else
        m_fallback = text;
}

} // namespace velomi
