/*
 * Two helpers for layout tests: TestLayoutItem is a bare LayoutItem whose parent and intrinsic
 * size the test sets, and LayoutWarnings installs a Qt message handler for its lifetime and keeps
 * warnings of the velomi.layout category. The messages live in one static list shared by every
 * LayoutWarnings, and each constructor clears it.
 */
#pragma once

#include "platform/layout/LayoutItem.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace velomi::testing {

// A bare item: a parent, a name, and an intrinsic size the test sets.
class TestLayoutItem : public LayoutItem {
public:
    explicit TestLayoutItem(QString name, TestLayoutItem* parent = nullptr)
        : m_name(std::move(name))
        , m_parent(parent)
    {
    }

    LayoutItem* layoutParent() const override { return m_parent; }
    void setParent(TestLayoutItem* parent) { m_parent = parent; }
    LayoutSize intrinsicContentSize() const override { return m_intrinsic; }
    void setIntrinsicContentSize(LayoutSize size)
    {
        m_intrinsic = size;
        // Calls invalidateIntrinsicContentSize after storing the size so the base class is told
        // the size changed.
        invalidateIntrinsicContentSize();
    }
    QString layoutDebugName() const override { return m_name; }

private:
    QString m_name;
    TestLayoutItem* m_parent = nullptr;
    // Both dimensions start at kNoIntrinsicMetric until the test sets a size.
    LayoutSize m_intrinsic { kNoIntrinsicMetric, kNoIntrinsicMetric };
};

// Collects the warnings of the layout category while alive.
class LayoutWarnings {
public:
    LayoutWarnings()
    {
        s_messages.clear();
        // Keeps the previous handler so the destructor can restore it; other messages are dropped
        // and not passed on.
        m_previous = qInstallMessageHandler(&LayoutWarnings::handle);
    }
    ~LayoutWarnings() { qInstallMessageHandler(m_previous); }
    const QStringList& messages() const { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && QLatin1String(context.category) == QLatin1String("velomi.layout"))
            s_messages.append(message);
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace velomi::testing
