/*
 * Names the keyboard notifications and their end-frame key. It posts them through a
 * NotificationCenter, the default one unless another is given, with the end frame stored as a
 * QRectF, and it reads the frame back out of a notification's user info.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"

#include <QRect>
#include <QVariantMap>

namespace velomi {

const QString Keyboard::willChangeFrameNotification = QStringLiteral("KeyboardWillChangeFrameNotification");
const QString Keyboard::willHideNotification = QStringLiteral("KeyboardWillHideNotification");
const QString Keyboard::frameEndUserInfoKey = QStringLiteral("KeyboardFrameEndUserInfoKey");

std::optional<Rect> Keyboard::frameEnd(const Notification& notification)
{
    const QVariant value = notification.userInfo.value(frameEndUserInfoKey);
    // Both QRectF and integer QRect values are accepted, so a poster that stores a QRect still
    // yields a frame; a missing key or any other type yields nothing.
    switch (value.typeId()) {
    case QMetaType::QRectF:
        return Rect::fromQRectF(value.toRectF());
    case QMetaType::QRect:
        return Rect::fromQRectF(QRectF(value.toRect()));
    default:
        return std::nullopt;
    }
}

void Keyboard::postWillChangeFrame(const Rect& endFrame, NotificationCenter& center)
{
    center.post(willChangeFrameNotification, nullptr, { { frameEndUserInfoKey, endFrame.toQRectF() } });
}

void Keyboard::postWillChangeFrame(const Rect& endFrame)
{
    postWillChangeFrame(endFrame, NotificationCenter::defaultCenter());
}

void Keyboard::postWillHide(const Rect& endFrame, NotificationCenter& center)
{
    center.post(willHideNotification, nullptr, { { frameEndUserInfoKey, endFrame.toQRectF() } });
}

void Keyboard::postWillHide(const Rect& endFrame)
{
    postWillHide(endFrame, NotificationCenter::defaultCenter());
}

} // namespace velomi
