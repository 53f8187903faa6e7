// SPDX-License-Identifier: GPL-3.0-or-later
// A notification service for the session tests: owns
// org.freedesktop.Notifications on the session bus it is given and writes
// every Notify call as one JSON line to the file named on its command line,
// and the id of every CloseNotification call as a line of that file's name
// with ".closed" added.
// "ready" on standard output says it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>

class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit FakeNotifications(const QString& log) : log_(log) {}

  public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& /*appIcon*/,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& /*hints*/, int /*expireTimeout*/) {
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        QJsonObject line{{QStringLiteral("app"), appName},
                         {QStringLiteral("id"), static_cast<qint64>(id)},
                         {QStringLiteral("replaces"), static_cast<qint64>(replacesId)},
                         {QStringLiteral("summary"), summary},
                         {QStringLiteral("body"), body},
                         {QStringLiteral("actions"), QJsonValue::fromVariant(actions)}};
        QFile out(log_);
        if (out.open(QIODevice::Append)) {
            out.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
        }
        return id;
    }
    void CloseNotification(uint id) {
        QFile out(log_ + QStringLiteral(".closed"));
        if (out.open(QIODevice::Append))
            out.write(QByteArray::number(id) + '\n');
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("tallyclock-tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }

  signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

  private:
    QString log_;
    uint lastId_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LOG\n", argv[0]);
        return 2;
    }
    FakeNotifications service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.Notifications\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeNotificationService.moc"
