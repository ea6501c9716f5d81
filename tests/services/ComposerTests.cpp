/*
 * Exercises the text and mail composers: whether each can send, how each builds its sms: or
 * mailto: link, and how each reports one result to its delegate. Both composers open their link
 * through the URL opener shared by the services fixture. Sending fails when the opener has no
 * handler for the scheme. The delegates below only record what they are told, so the assertions
 * compare whole sequences of results across several composers.
 */
#include "services/MailComposer.h"
#include "services/MessageComposer.h"
#include "tests/services/support/ServicesTestSupport.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace velomi;

namespace {

// Appends every finish callback in order, so the test can see both a missing result and a second
// result from the same composer.
struct MessageResults final : MessageComposerDelegate {
    void messageComposerDidFinish(MessageComposer&, MessageComposeResult result) override
    {
        results.push_back(result);
    }
    std::vector<MessageComposeResult> results;
};

struct MailResults final : MailComposerDelegate {
    void mailComposerDidFinish(
        MailComposer&, MailComposeResult result, const std::optional<ServiceError>& error) override
    {
        results.push_back(result);
        // Keeps only whether an error came, since the assertions compare the presence of errors
        // and not their text.
        errors.push_back(error.has_value());
    }
    std::vector<MailComposeResult> results;
    std::vector<bool> errors;
};

using ComposerTest = velomi::testing::ServicesTest;

} // namespace

TEST_F(ComposerTest, CanSendFollowsTheDesktopHandlersUnlessSet)
{
    ComposerSupport composers(urlOpener);
    EXPECT_FALSE(composers.canSendText());
    EXPECT_FALSE(composers.canSendMail());
    urlOpener->setOpenableSchemes({ "sms", "mailto" });
    EXPECT_TRUE(composers.canSendText());
    EXPECT_TRUE(composers.canSendMail());
    // An explicit answer overrides what the opener reports for the scheme; setting nullopt below
    // removes the override again.
    composers.setAnswer(QStringLiteral("sms:"), false);
    composers.setAnswer(QStringLiteral("mailto:"), false);
    EXPECT_FALSE(composers.canSendText());
    EXPECT_FALSE(composers.canSendMail());
    composers.setAnswer(QStringLiteral("sms:"), std::nullopt);
    EXPECT_TRUE(composers.canSendText());
}

TEST_F(ComposerTest, MessageLinkCarriesTheNumberAndTheEncodedBody)
{
    struct Case {
        QStringList recipients;
        QString body;
        QByteArray link;
    };
    // Spaces, &, + and the check mark are percent-encoded: & becomes %26, + becomes %2B and a
    // newline becomes %0A. Several recipients are joined with commas, and an empty body adds no
    // query.
    const Case cases[] = {
        { { "4915112345678" }, "", "sms:4915112345678" },
        { { "+15551234" }, "Hi & bye+1 ✓\nnext", "sms:+15551234?body=Hi%20%26%20bye%2B1%20%E2%9C%93%0Anext" },
        { { "1", "2" }, "?", "sms:1,2?body=%3F" },
    };
    for (const auto& c : cases) {
        auto composer = MessageComposer::create(presenter, urlOpener);
        composer->setRecipients(c.recipients);
        composer->setBody(c.body);
        EXPECT_EQ(composer->smsUrl().toEncoded(), c.link) << c.body.toStdString();
    }
}

TEST_F(ComposerTest, MessageComposerFinishesOnceWithItsResult)
{
    auto delegate = std::make_shared<MessageResults>();
    auto send = [&](bool smsHandler) {
        urlOpener->setOpenableSchemes(smsHandler ? QSet<QString> { "sms" } : QSet<QString> {});
        auto composer = MessageComposer::create(presenter, urlOpener);
        composer->setDelegate(delegate);
        composer->setRecipients({ "123" });
        composer->setBody("hello");
        // present succeeds with no host screen, and the answer given to the sheet then decides the
        // result.
        EXPECT_TRUE(composer->present(nullptr));
        presenter->answer(MessageComposer::kSendAction);
        // These calls add nothing because the composer has already finished; the delegate ends
        // with one entry per composer.
        composer->send();
        composer->cancel();
    };
    send(true);
    // Without an sms handler the same Send answer yields Failed and opens no URL, so only one link
    // is recorded.
    send(false);
    auto cancelled = MessageComposer::create(presenter, urlOpener);
    cancelled->setDelegate(delegate);
    cancelled->cancel();
    // After cancel, send is ignored, so this composer contributes only Cancelled.
    cancelled->send();
    EXPECT_EQ(delegate->results,
        (std::vector<MessageComposeResult> {
            MessageComposeResult::Sent, MessageComposeResult::Failed, MessageComposeResult::Cancelled }));
    EXPECT_EQ(urlOpener->openedUrls(), QList<QUrl> { QUrl("sms:123?body=hello") });
}

TEST_F(ComposerTest, MailLinkCarriesRecipientsSubjectAndPlainBody)
{
    auto composer = MailComposer::create(presenter, urlOpener);
    composer->setToRecipients({ "support@velomi.example" });
    composer->setSubject("Support - Velomi - iOS");
    // The body is plain text (false). Its newlines become CRLF, %0D%0A, in the mailto link, unlike
    // the bare %0A of the sms link.
    composer->setMessageBody("I wanted to say that:\n\n____\nAppVersion: 1.0 (build 7)", false);
    EXPECT_EQ(composer->mailtoUrl().toEncoded(),
        QByteArray("mailto:support@velomi.example?subject=Support%20-%20Velomi%20-%20iOS"
                   "&body=I%20wanted%20to%20say%20that%3A%0D%0A%0D%0A____%0D%0AAppVersion%3A%201.0%20%"
                   "28build%207%29"));

    auto empty = MailComposer::create(presenter, urlOpener);
    // With no recipients, subject or body, the link is the bare scheme.
    EXPECT_EQ(empty->mailtoUrl().toEncoded(), QByteArray("mailto:"));
}

TEST_F(ComposerTest, MailComposerReportsSentFailedAndCancelled)
{
    auto delegate = std::make_shared<MailResults>();
    // send without present finishes at once, and the second send of each composer must not add
    // another result.
    for (bool handler : { true, false }) {
        urlOpener->setOpenableSchemes(handler ? QSet<QString> { "mailto" } : QSet<QString> {});
        auto composer = MailComposer::create(presenter, urlOpener);
        composer->setDelegate(delegate);
        composer->setToRecipients({ "a@b.example" });
        composer->send();
        composer->send();
    }
    auto composer = MailComposer::create(presenter, urlOpener);
    composer->setDelegate(delegate);
    ASSERT_TRUE(composer->present(nullptr));
    // Answering with the cancel action finishes with Cancelled and no error.
    presenter->answer(MailComposer::kCancelAction);
    EXPECT_EQ(delegate->results,
        (std::vector<MailComposeResult> {
            MailComposeResult::Sent, MailComposeResult::Failed, MailComposeResult::Cancelled }));
    // Only the send with no mailto handler carries an error.
    EXPECT_EQ(delegate->errors, (std::vector<bool> { false, true, false }));
}
