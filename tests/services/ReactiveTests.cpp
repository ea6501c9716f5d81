/*
 * Tests the small reactive layer. Subjects push values to the observers subscribed at that moment,
 * map and combineLatest derive new observables, and disposables or a dispose bag end
 * subscriptions. Text streams built on a TextInputRelay emit the control's current text on
 * subscribe, then again only when a control event fires, so writes by code alone are not
 * delivered. FakeField plays the control, and its relay reads the text through a captured this.
 */
#include "services/ReactiveDisposeBag.h"
#include "services/ReactiveObservable.h"
#include "services/ReactiveSubject.h"
#include "services/ReactiveTextStream.h"
#include "services/TextInputRelay.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace velomi;

namespace {

using Text = std::optional<QString>;

// A stand-in text control: its text can be written by code or "typed"; only typing (and an
// explicit value-changed event) reaches the stream.
struct FakeField {
    Text text;
    // The relay reads the text only when asked, so text set directly is seen at the next control
    // event.
    std::shared_ptr<TextInputRelay> relay = std::make_shared<TextInputRelay>([this] { return text; });

    Observable<Text> stream() const { return textStream(relay); }
    void type(const QString& value)
    {
        text = value;
        relay->controlEventDidFire();
    }
    void fireValueChanged() { relay->controlEventDidFire(); }
};

} // namespace

TEST(Reactive, SubjectDeliversToCurrentSubscribersUntilDisposed)
{
    Subject<int> subject;
    std::vector<int> first;
    std::vector<int> second;
    // A value sent before anyone subscribes is not replayed to later subscribers.
    subject.onNext(0);
    auto a = subject.asObservable().subscribe([&](int v) { first.push_back(v); });
    subject.onNext(1);
    auto b = subject.asObservable().subscribe([&](int v) { second.push_back(v); });
    subject.onNext(2);
    a.dispose();
    subject.onNext(3);
    a.dispose(); // a second dispose is harmless
    EXPECT_EQ(first, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(second, (std::vector<int> { 2, 3 }));
    // Only b is still subscribed after a is disposed.
    EXPECT_EQ(subject.observerCount(), 1u);
}

TEST(Reactive, ObserverDisposingAnotherDuringDeliverySilencesIt)
{
    Subject<int> subject;
    std::vector<int> seen;
    Disposable second;
    // The first observer disposes the second while 1 is being delivered, so the second must not
    // receive it.
    auto first = subject.asObservable().subscribe([&](int) { second.dispose(); });
    second = subject.asObservable().subscribe([&](int v) { seen.push_back(v); });
    subject.onNext(1);
    EXPECT_TRUE(seen.empty());
}

TEST(Reactive, ObservableOfDeadSubjectGivesNothing)
{
    std::optional<Observable<int>> observable;
    {
        Subject<int> subject;
        // The observable outlives its subject; subscribing afterwards delivers no value.
        observable = subject.asObservable();
    }
    int calls = 0;
    auto d = observable->subscribe([&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(Reactive, MapTransformsEveryValue)
{
    Subject<int> subject;
    std::vector<QString> seen;
    auto d = subject.asObservable()
                 .map([](int v) { return QString::number(v * 2); })
                 .subscribe([&](const QString& s) { seen.push_back(s); });
    subject.onNext(1);
    subject.onNext(21);
    EXPECT_EQ(seen, (std::vector<QString> { "2", "42" }));
}

TEST(Reactive, CombineLatestWaitsForBothThenFollowsEither)
{
    Subject<int> left;
    Subject<QString> right;
    std::vector<QString> seen;
    auto d = combineLatest(left.asObservable(), right.asObservable(), [](int n, const QString& s) {
        return s + QString::number(n);
    }).subscribe([&](const QString& v) { seen.push_back(v); });
    // combineLatest emits nothing until both sides have a value, then emits once per change with
    // the latest of each side: a2, b2, b3.
    left.onNext(1);
    left.onNext(2);
    EXPECT_TRUE(seen.empty());
    right.onNext("a");
    right.onNext("b");
    left.onNext(3);
    EXPECT_EQ(seen, (std::vector<QString> { "a2", "b2", "b3" }));
    d.dispose();
    left.onNext(4);
    EXPECT_EQ(seen.size(), 3u);
    // Disposing the combined subscription also removes its observers from both sources.
    EXPECT_EQ(left.observerCount(), 0u);
    EXPECT_EQ(right.observerCount(), 0u);
}

TEST(Reactive, TextStreamStartsWithCurrentTextAndIgnoresWritesByCode)
{
    FakeField field;
    field.text = QStringLiteral("12");
    std::vector<Text> seen;
    auto d = field.stream().subscribe([&](const Text& t) { seen.push_back(t); });
    // A write by code is not delivered, but the next control event reports the text as it is then,
    // including nullopt.
    field.text = QStringLiteral("written by code");
    field.type(QStringLiteral("123"));
    field.text = std::nullopt;
    field.fireValueChanged(); // value-changed fired by code after clearing the text
    EXPECT_EQ(seen, (std::vector<Text> { QStringLiteral("12"), QStringLiteral("123"), std::nullopt }));
}

TEST(Reactive, CombinedTextStreamsGiveAValueDuringSubscribe)
{
    FakeField phone;
    FakeField code;
    code.text = QStringLiteral("+1");
    std::vector<bool> enabled;
    auto rule = [](const Text& p, const Text& c) { return p && !p->isEmpty() && c && !c->isEmpty(); };
    auto d = combineLatest(phone.stream(), code.stream(), rule).subscribe([&](bool on) {
        enabled.push_back(on);
    });
    // Both text streams emit on subscribe, so combineLatest yields one value right away: false,
    // because phone has no text.
    ASSERT_EQ(enabled, (std::vector<bool> { false }));
    phone.type(QStringLiteral("5"));
    // Typing an empty code turns the rule back off, which gives the third value.
    code.type(QString());
    EXPECT_EQ(enabled, (std::vector<bool> { false, true, false }));
}

TEST(Reactive, DisposeBagEndsSubscriptionsWithItsOwner)
{
    FakeField field;
    int calls = 0;
    {
        DisposeBag bag;
        // disposed(bag) hands the subscription to the bag. calls counts the value emitted on
        // subscribe plus the first typing, and the bag's destruction keeps the second typing from
        // counting.
        field.stream().subscribe([&](const Text&) { ++calls; }).disposed(bag);
        field.type(QStringLiteral("1"));
    }
    field.type(QStringLiteral("2"));
    EXPECT_EQ(calls, 2);
}

TEST(Reactive, StreamEndsWhenItsControlIsGone)
{
    auto field = std::make_unique<FakeField>();
    auto observable = field->stream();
    int calls = 0;
    auto d = observable.subscribe([&](const Text&) { ++calls; });
    // Destroying the field ends the stream: the first subscriber got only its initial value, and a
    // later subscriber gets none.
    field.reset();
    auto late = observable.subscribe([&](const Text&) { ++calls; });
    EXPECT_EQ(calls, 1);
}
