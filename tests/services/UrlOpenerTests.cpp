/*
 * Tests that the desktop URL opener accepts web links with no registration, and accepts any other
 * scheme only when an XDG file registers a handler for it. It also checks that the app context can
 * carry a recording opener in place of the desktop one. The fixture points the XDG folders at a
 * temporary directory and writes mimeapps.list, mimeinfo.cache and .desktop files there, so only
 * the registrations a test writes count. A separate test empties PATH and unsets the browser
 * variables, so Qt's own failure warnings can be checked for leaking the link's query or number.
 */
#include "platform/foundation/UrlOpener.h"
#include "services/AppContext.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/ScopedXdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace velomi;

namespace {

// Points the XDG variables at empty folders, so only the files a test writes count.
class UrlOpenerTest : public ::testing::Test {
protected:
    // Each test gets fresh XDG folders rooted in its temporary directory; the second argument
    // names the two data folders that the tests later write under as data-a and data-b.
    void SetUp() override { m_folders.emplace(QDir(m_root.path()), QStringLiteral("data-a:data-b")); }
    // Resetting here puts the XDG variables back at the end of each test, before the temporary
    // directory is removed.
    void TearDown() override { m_folders.reset(); }

    QString path(const QString& name) const { return m_root.filePath(name); }
    void write(const QString& relative, const QByteArray& content)
    {
        const QString file = path(relative);
        // Parent folders are made first, because files go several levels deep, as in
        // data-b/applications/vendor.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        // ASSERT_TRUE inside a void helper returns only from write, not from the test, so a failed
        // open leaves the test running without that file.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }

private:
    QTemporaryDir m_root;
    std::optional<test::ScopedXdgFolders> m_folders;
};

} // namespace

TEST_F(UrlOpenerTest, WebLinksOpenAndOtherSchemesNeedARegisteredHandler)
{
    UrlOpener opener;
    // Web schemes need no registration, and scheme matching ignores case, as the upper-case HTTP
    // link shows.
    EXPECT_TRUE(opener.canOpen(QUrl("https://wa.example/123")));
    EXPECT_TRUE(opener.canOpen(QUrl("HTTP://example.com")));
    // With the XDG folders empty, none of these schemes has a handler, so each one is refused.
    for (const char* link : { "whatsapp://", "sms:123", "mailto:a@b.example", "tg://x" })
        EXPECT_FALSE(opener.canOpen(QUrl(link))) << link;
    // An empty URL has no scheme and is refused.
    EXPECT_FALSE(opener.canOpen(QUrl()));
}

TEST_F(UrlOpenerTest, EachKindOfRegistrationCounts)
{
    // A default application and a removed association in the user's mimeapps.list; the scheme
    // under Removed Associations must stay unopenable.
    write("config-home/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/whatsapp=wa.desktop\n"
        "[Removed Associations]\nx-scheme-handler/tg=tg.desktop\n");
    // A system-wide added association, written as a semicolon-ended list.
    write("config-system/mimeapps.list", "[Added Associations]\nx-scheme-handler/mailto=mail.desktop;\n");
    // The cache file in the first data folder counts as a registration too.
    write("data-a/applications/mimeinfo.cache", "[MIME Cache]\nx-scheme-handler/sms=phone.desktop;\n");
    // A .desktop file in a subfolder of the second data folder; its MimeType entry is in mixed
    // case and must still match callto links.
    write("data-b/applications/vendor/viber.desktop",
        "[Desktop Entry]\nName=Call\nMimeType=text/plain;X-Scheme-Handler/Callto;\n");
    // An empty MimeType and a MimeType outside the [Desktop Entry] section register nothing, which
    // is why the skype case below is false.
    write("data-home/applications/empty.desktop", "[Desktop Entry]\nMimeType=\n");
    write("data-home/applications/other.desktop", "[Other Section]\nMimeType=x-scheme-handler/skype;\n");

    UrlOpener opener;
    struct Case {
        const char* link;
        bool openable;
    };
    const Case cases[] = {
        { "whatsapp://", true },
        { "WhatsApp://send?phone=1", true },
        { "mailto:a@b.example", true },
        { "sms:123", true },
        { "callto:1", true },
        { "tg://resolve", false },
        { "skype:someone", false },
        { "ftp://example.com", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(opener.canOpen(QUrl(c.link)), c.openable) << c.link;
}

TEST_F(UrlOpenerTest, ContextOpenerCanBeARecorder)
{
    // The recorder says yes only for the schemes in this set.
    auto recorder = std::make_shared<RecordingUrlOpener>(QSet<QString> { "whatsapp", "sms" });
    PlatformContext platform;
    platform.urlOpener = recorder;
    // The context keeps the platform's opener, so the composers it builds ask the recorder too.
    const AppContext context { platform };
    UrlOpener& opener = *context.platform.urlOpener;
    EXPECT_TRUE(opener.canOpen(QUrl("whatsapp://")));
    EXPECT_TRUE(opener.open(QUrl("whatsapp://send?phone=1")));
    // mailto is not in the recorder's set, so open fails, and a failed open is not added to
    // openedUrls.
    EXPECT_FALSE(opener.open(QUrl("mailto:a@b.example")));
    EXPECT_TRUE(context.composers->canSendText()) << "the context's composers ask its opener";
    EXPECT_EQ(recorder->openedUrls(), QList<QUrl> { QUrl("whatsapp://send?phone=1") });
    // Only canOpen calls are recorded as probes: the direct one and the sms: probe made by
    // canSendText. The two open calls add none.
    EXPECT_EQ(recorder->probedUrls(), (QList<QUrl> { QUrl("whatsapp://"), QUrl("sms:") }));
    // A default-built context gets its own opener, not the recorder set on another context.
    EXPECT_NE(AppContext {}.platform.urlOpener.get(), recorder.get()) << "another context asks the desktop";
}

TEST(RecordingUrlOpener, AnswersLikeTheDesktopsTheAppMeets)
{
    struct Case {
        const char* link;
        bool onStockDesktop;
        bool withEveryHandler;
    };
    const Case cases[] = {
        { "https://wa.me/491701234567?text=Hi", true, true },
        { "http://example.com", true, true },
        { "whatsapp://send?phone=491701234567", false, true },
        { "sms:+491701234567?body=Hi", false, true },
        { "mailto:a@b.example", false, true },
        { "no-scheme", false, false },
    };
    // stockDesktop opens web links only; everyHandler opens any link that has a scheme; neither
    // one opens the link without a scheme.
    const auto stock = RecordingUrlOpener::stockDesktop();
    const auto every = RecordingUrlOpener::everyHandler();
    for (const auto& c : cases) {
        const QUrl url(QString::fromLatin1(c.link));
        EXPECT_EQ(stock->canOpen(url), c.onStockDesktop) << c.link;
        EXPECT_EQ(stock->open(url), c.onStockDesktop) << c.link;
        EXPECT_EQ(every->canOpen(url), c.withEveryHandler) << c.link;
        EXPECT_EQ(every->open(url), c.withEveryHandler) << c.link;
    }
    // openedUrls counts only successful opens: the 2 web links on the stock desktop and 5 links
    // with every handler.
    EXPECT_EQ(stock->openedUrls().size(), 2);
    EXPECT_EQ(every->openedUrls().size(), 5);
}

namespace {
QStringList& warnings()
{
    // A function-local static, because the message handler is a plain function pointer and cannot
    // capture a list.
    static QStringList list;
    return list;
}
void recordWarning(QtMsgType, const QMessageLogContext&, const QString& message)
{
    warnings().append(message);
}
} // namespace

// Qt warns with the whole link when the desktop cannot take it (no browser, a platform without
// the service): the number and the message must not reach the log that way.
TEST(UrlOpenerLog, QtsOwnWarningsAboutALinkShowOnlyItsDescription)
{
    // The number and the words in the query are what must not show up in any warning.
    const QUrl link(QStringLiteral("https://wa.me/4930123456?text=See%20you%20at%20five"));
    // No program can be found, so nothing is launched and Qt says why.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // With PATH pointing at an empty folder and both browser variables unset, no program can be
    // found to take the link.
    qputenv("PATH", empty.path().toLocal8Bit());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    warnings().clear();
    // The previous handler is kept so it can be put back as soon as open returns.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    EXPECT_FALSE(velomi::UrlOpener().open(link));
    qInstallMessageHandler(previous);
    // PATH is restored right after the call; the browser variables stay unset.
    qputenv("PATH", path);
    // At least one warning must be captured, otherwise the loop below would prove nothing.
    EXPECT_FALSE(warnings().isEmpty());
    for (const auto& warning : warnings()) {
        EXPECT_FALSE(warning.contains(QStringLiteral("4930123456"))) << warning.toStdString();
        EXPECT_FALSE(warning.contains(QStringLiteral("five"))) << warning.toStdString();
    }
}
