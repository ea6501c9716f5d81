// The start-up benchmark's peer: the send form as a plain Qt Widgets program would build it,
// three tabs, a country combo box with every calling code and its flag, a number field, a
// message field and three gradient buttons on a gradient background. It reads the stored
// calling code as the app does (defaultCountryCodeKey in $XDG_CONFIG_HOME/velomi/preferences.json)
// and, with VELOMI_EXIT_AFTER_FIRST_FRAME set, prints the app's first-frame line and exits once
// its first frame is on the screen.

#include "send/CallingCodeTable.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFormLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Each character of the region is moved by one fixed offset to a single UCS-4 code point. That
// code point is passed to fromUcs4 as a one-element array, because fromUcs4 takes a pointer and a
// count. The result has one code point per input character, so a two-letter region gives two.
QString flagOf(const QString& region)
{
    QString flag;
    for (const QChar c : region)
        flag += QString::fromUcs4(std::array { char32_t(c.unicode() + 127397) }.data(), 1);
    return flag;
}

class GradientBackground : public QWidget {
protected:
    // Fills the whole page with a vertical gradient that runs from the top edge to the bottom
    // edge, so it stretches with the page's height.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(0xE8, 0xF5, 0xEC));
        gradient.setColorAt(1, QColor(0xD4, 0xE4, 0xF7));
        painter.fillRect(rect(), gradient);
    }
};

// A push button whose whole look is drawn by its own paintEvent: a diagonal two-colour gradient
// with the label on top.
class GradientButton : public QPushButton {
public:
    GradientButton(const QString& text, QColor top, QColor bottom)
        : QPushButton(text)
        , m_top(top)
        , m_bottom(bottom)
    {
        // Keeps each button at least 48 pixels tall, whatever height the layout would otherwise
        // give it.
        setMinimumHeight(48);
    }

protected:
    // Replaces QPushButton's painting outright, so nothing of the style's button frame is drawn.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        QPainterPath path;
        // The rectangle is inset by one pixel on every side, so the antialiased rounded edge
        // (radius 12) stays inside the widget.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        painter.fillPath(path, gradient);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor m_top, m_bottom;
};

// Gives an empty string in four cases: the file is missing or cannot be opened, the content is not
// a JSON object, the key is absent, or the key's value is not a string.
QString storedCallingCode()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/velomi/preferences.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(u"defaultCountryCodeKey").toString();
}

QComboBox* countryBox()
{
    // Each entry keeps the display name, the region code and the numeric calling code together
    // until the sort and the fill are done.
    struct Entry {
        QString name;
        QString region;
        int code;
    };
    QList<Entry> entries;
    for (const velomi::RegionCallingCode& row : velomi::regionCallingCodes()) {
        const QString region = QString::fromLatin1(row.region);
        QString name = QLocale::territoryToString(QLocale::codeToTerritory(region));
        // QLocale returns an empty name for a region it does not know, so the raw region code is
        // shown and sorted instead.
        entries.append({ name.isEmpty() ? region : name, region, row.callingCode });
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names are compared case-insensitively by the collator. The stable sort keeps the table's
    // order among entries whose names compare equal.
    std::stable_sort(entries.begin(), entries.end(),
        [&](const Entry& a, const Entry& b) { return collator.compare(a.name, b.name) < 0; });

    auto* box = new QComboBox;
    QFont font = box->font();
    // The family actually resolved for the box's font comes first, and the emoji font follows as a
    // fallback that supplies the flag glyphs.
    font.setFamilies({ QFontInfo(font).family(), QStringLiteral("Noto Color Emoji") });
    box->setFont(font);
    // Sized by a length, as a form would: measuring every entry would decode 245 colour flags.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(16);
    for (const Entry& entry : entries)
        box->addItem(QStringLiteral("%1 %2 (+%3)").arg(flagOf(entry.region), entry.name).arg(entry.code),
            QStringLiteral("+%1").arg(entry.code));
    QString code = storedCallingCode();
    // With no stored code, the calling code of the system locale's territory is used instead.
    if (code.isEmpty())
        code = QStringLiteral("+%1").arg(velomi::callingCodeOfRegion(
            QLocale::territoryToCode(QLocale::system().territory()).toStdString()));
    // findData gives -1 when no item carries the code, for example a stored "+999". std::max then
    // selects the first entry in sorted order.
    box->setCurrentIndex(std::max(0, box->findData(code)));
    return box;
}

QWidget* sendTab()
{
    // The widgets are created without parents; adding them to the layout reparents them to this
    // page.
    auto* page = new GradientBackground;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Chat without saving a contact"));
    QFont titleFont = title->font();
    // The title is six points larger than the default font, and bold.
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Country"), countryBox());
    auto* number = new QLineEdit;
    number->setPlaceholderText(QStringLiteral("Phone number"));
    form->addRow(QStringLiteral("Number"), number);
    auto* message = new QTextEdit;
    message->setPlaceholderText(QStringLiteral("Message (optional)"));
    form->addRow(QStringLiteral("Message"), message);
    layout->addLayout(form);
    // The three buttons are stacked under the form, in the order they are added.
    layout->addWidget(
        new GradientButton(QStringLiteral("WhatsApp"), QColor(0x25, 0xD3, 0x66), QColor(0x12, 0x8C, 0x7E)));
    layout->addWidget(new GradientButton(
        QStringLiteral("WhatsApp Business"), QColor(0x12, 0x8C, 0x7E), QColor(0x07, 0x5E, 0x54)));
    layout->addWidget(
        new GradientButton(QStringLiteral("SMS"), QColor(0x3B, 0x82, 0xF6), QColor(0x1D, 0x4E, 0xD8)));
    return page;
}

QWidget* libraryTab()
{
    // A fixed list of four entries with no behaviour attached.
    auto* list = new QListWidget;
    for (const char* text : { "Greetings", "Business", "Holidays", "My Messages" })
        list->addItem(QString::fromLatin1(text));
    return list;
}

QWidget* settingsTab()
{
    auto* page = new QWidget;
    auto* layout = new QFormLayout(page);
    layout->addRow(QStringLiteral("Default country code"), new QLineEdit);
    layout->addRow(QStringLiteral("Version"), new QLabel(QStringLiteral("1.0.0")));
    return page;
}

// The window's first paint: the line goes out once everything painted with it is flushed.
class Window : public QTabWidget {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QTabWidget::paintEvent(event);
        // The environment variable is read on every paint until the first one that finds it set.
        // m_painted then stops any later paint from scheduling the exit again.
        if (m_painted || !std::getenv("VELOMI_EXIT_AFTER_FIRST_FRAME"))
            return;
        m_painted = true;
        // A zero-delay timer runs only after this paint event has returned, so the line is printed
        // after the paint has finished.
        QTimer::singleShot(0, [] {
            std::puts("velomi: first frame");
            // Flushing puts the line into a pipe or file before the exit, instead of leaving it in
            // stdout's buffer.
            std::fflush(stdout);
            // Ends the event loop, so app.exec in main returns 0.
            QCoreApplication::exit(0);
        });
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    // addTab reparents each page to the tab widget, which then owns it.
    window.addTab(sendTab(), QStringLiteral("Send"));
    window.addTab(libraryTab(), QStringLiteral("Messages"));
    window.addTab(settingsTab(), QStringLiteral("Settings"));
    // The same 390 by 844 size as the view-tree benchmark's window.
    window.resize(390, 844);
    window.show();
    return app.exec();
}
