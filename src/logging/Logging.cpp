// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/Logging.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>

#include "AppIdentity.h"

namespace tallyclock {

namespace {

// A category and the name it keeps a pointer to.
class Area {
  public:
    explicit Area(const char* area)
        : name_(QByteArray(kBinaryName) + '.' + area), category_(name_.constData(), QtWarningMsg) {}
    const QLoggingCategory& category() const { return category_; }

  private:
    // Declared before category_ because members are built in declaration order and
    // QLoggingCategory keeps the pointer it is given without copying the characters.
    const QByteArray name_;
    const QLoggingCategory category_;
};

QtMessageHandler previousHandler = nullptr;

bool isOurs(const char* category) {
    const std::size_t length = std::strlen(kBinaryName);
    // strncmp stops at the terminator of a shorter name, so category[length] is read only when the
    // whole prefix matched. The dot then keeps out a program whose name merely begins with ours.
    return category != nullptr && std::strncmp(category, kBinaryName, length) == 0 &&
           category[length] == '.';
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!isOurs(context.category)) {
        if (previousHandler != nullptr)
            previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kBinaryName, message.toUtf8().constData());
    // Qt ends the process after a fatal message, so the line must be out before the handler
    // returns.
    std::fflush(stderr);
}

}  // namespace

const QLoggingCategory& logApp() {
    static const Area area("app");
    return area.category();
}

const QLoggingCategory& logCore() {
    static const Area area("core");
    return area.category();
}

const QLoggingCategory& logRemote() {
    static const Area area("remote");
    return area.category();
}

void installLogHandler() {
    // A second install would get writeMessage back as the previous handler, and each foreign
    // message would then call itself without end.
    if (previousHandler == nullptr)
        previousHandler = qInstallMessageHandler(writeMessage);
}

}  // namespace tallyclock
