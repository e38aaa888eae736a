// Entry of the window's test programs. They run on the game's own application
// object, so an exception escaping an event handler is caught and shown the way
// the game does it; on Qt's offscreen platform unless the caller chose another.
// The record of games goes to a data folder of the test's own, never the
// player's.
#include "TovrelApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
QtMessageHandler PassOn = nullptr;

// The offscreen platform cannot grab the pointer and says so at every press on
// a card; within the program the grab works all the same.
void QuietOffscreenGrab(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support grabbing the")))
        return;
    if (PassOn != nullptr)
        PassOn(type, context, message);
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    TApplication app(argc, argv);
    PassOn = qInstallMessageHandler(QuietOffscreenGrab);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
