#include "send/ChatNumber.h"
#include "send/PhoneNumberLibraryLoad.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace velomi {
namespace {

// A person may type before the load on its own thread is over: the number is read all the same,
// by the one library both threads share.
TEST(PhoneNumberLibraryLoad, ANumberTypedDuringTheLoadIsRead)
{
    PhoneNumberLibraryLoad::begin();
    EXPECT_EQ(
        chatNumber(QStringLiteral("+49"), QStringLiteral("0170 1234567")), QStringLiteral("491701234567"));
    PhoneNumberLibraryLoad::begin(); // once only
    PhoneNumberLibraryLoad::wait();
    PhoneNumberLibraryLoad::wait(); // nothing left to wait for
    EXPECT_EQ(
        chatNumber(QStringLiteral("+44"), QStringLiteral("07700 900123")), QStringLiteral("447700900123"));
}

} // namespace
} // namespace velomi
