// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenTarget.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <utility>

#include "platform/ProcessLauncher.h"

namespace tallyclock {

namespace {

// Turns a target string into a request and carries it out. openRequestFor tells URLs from local
// paths and programs from documents; openTarget then rejects invalid requests and missing files
// before passing the rest to the installed handler, the process launcher or the desktop. The
// handler sits in a function-local static, so it is constructed on first use.
OpenTargetHandler& handlerSlot() {
    static OpenTargetHandler handler;
    return handler;
}

// A scheme of at least two letters, so a drive letter ("C:") is not one.
bool hasUrlScheme(const QString& target) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(target).hasMatch();
}

// Folders usually carry the execute permission as well; isFile() keeps them from being started as
// programs.
bool isProgram(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

// An opener that is still running after this long has found its application
// (which may run in its place); only an opener that ends sooner tells.
constexpr int kOpenerPatienceMs = 20000;

// Waits for the opener's exit status without blocking the event loop.
class OpenerWatch final : public QObject {
  public:
    OpenerWatch(int fd, std::function<void()> failed)
        : QObject(QCoreApplication::instance()),
          fd_(fd),
          failed_(std::move(failed)),
          notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &OpenerWatch::onReadable);
        QTimer::singleShot(kOpenerPatienceMs, this, [this] { finish(); });
    }
    ~OpenerWatch() override { ::close(fd_); }

  private:
    void onReadable() {
        int code = 0;
        const ssize_t got = ::read(fd_, &code, sizeof code);
        if (got < 0 && errno == EAGAIN)
            return;
        // xdg-open: 0 opened; 1 to 4 a wrong call, no file, no tool, the action failed.
        if (got == static_cast<ssize_t>(sizeof code) && code != 0 && failed_)
            failed_();
        finish();
    }
    void finish() {
        notifier_.setEnabled(false);
        failed_ = nullptr;
        deleteLater();
    }

    int fd_;
    std::function<void()> failed_;
    QSocketNotifier notifier_;
};

// The desktop's opener, watched; the desktop services when there is none.
bool openWithDesktop(const QUrl& url, std::function<void()> failedLater) {
    const std::string opener = findProgram("xdg-open");
    if (opener.empty())
        return QDesktopServices::openUrl(url);
    const int fd = spawnWatched({opener, url.toEncoded().toStdString()});
    if (fd < 0)
        return false;
    new OpenerWatch(fd, std::move(failedLater));
    return true;
}

}  // namespace

OpenRequest openRequestFor(const QString& target) {
    if (target.isEmpty())
        return {};
    // file: URLs go on to the path branch, so that they get the same program check as plain paths.
    if (hasUrlScheme(target) && !target.startsWith(QLatin1String("file:")))
        return {QUrl(target, QUrl::TolerantMode), false};

    QString path = target;
    if (target.startsWith(QLatin1String("file:")))
        path = QUrl(target, QUrl::TolerantMode).toLocalFile();
    QFileInfo info(path);
    // A bare program name ("gedit") is looked up on the PATH, as the shell does.
    if (!info.exists() && !path.contains(QLatin1Char('/'))) {
        // Reached only when nothing of that name exists in the working directory, so a local file
        // wins over a program on the PATH.
        const QString found = QStandardPaths::findExecutable(path);
        if (!found.isEmpty())
            info = QFileInfo(found);
    }
    return {QUrl::fromLocalFile(info.absoluteFilePath()), isProgram(info)};
}

bool openTarget(const QString& target, std::function<void()> failedLater) {
    const OpenRequest request = openRequestFor(target);
    if (!request.url.isValid() || request.url.isEmpty())
        return false;
    if (request.url.isLocalFile() && !QFileInfo::exists(request.url.toLocalFile()))
        return false;
    if (const OpenTargetHandler& handler = handlerSlot())
        return handler(request);
    if (request.runsProgram)
        return spawnDetached({QFile::encodeName(request.url.toLocalFile()).toStdString()});
    return openWithDesktop(request.url, std::move(failedLater));
}

void setOpenTargetHandler(OpenTargetHandler handler) {
    handlerSlot() = std::move(handler);
}

}  // namespace tallyclock
