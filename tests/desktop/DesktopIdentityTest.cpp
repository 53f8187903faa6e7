// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include "AppIdentity.h"
#include "desktop/DesktopIdentity.h"

namespace {

QString builtFile(const QString& name) {
    QFile file(QStringLiteral(TALLYCLOCK_RESOURCES_BUILD_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The value of "key=" on a line of its own in a desktop entry.
QString entryValue(const QString& entry, const QString& key) {
    const QRegularExpression line(
        QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral("=(.*)$"),
        QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

}  // namespace

// The names the program gives itself must be the ones its desktop entry and
// metainfo carry, or docks show a second, generic entry for its windows.
class DesktopIdentityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { tallyclock::applyDesktopIdentity(); }

    void desktopEntryMatchesTheRunningProgram() {
        const QString id = QString::fromUtf8(tallyclock::kAppId);
        QCOMPARE(QGuiApplication::desktopFileName(), id);
        const QString entry = builtFile(id + QStringLiteral(".desktop"));
        QVERIFY(!entry.isEmpty());
        QCOMPARE(entryValue(entry, QStringLiteral("StartupWMClass")),
                 QCoreApplication::applicationName());
        QCOMPARE(entryValue(entry, QStringLiteral("Exec")),
                 QString::fromUtf8(tallyclock::kBinaryName));
        QCOMPARE(entryValue(entry, QStringLiteral("Icon")), id);
        QCOMPARE(entryValue(entry, QStringLiteral("Name")),
                 QString::fromUtf8(tallyclock::kAppName));
        QVERIFY(!entry.contains(QLatin1Char('@')));
    }

    void metainfoCarriesTheSameIdAndVersion() {
        const QString id = QString::fromUtf8(tallyclock::kAppId);
        const QString metainfo = builtFile(id + QStringLiteral(".metainfo.xml"));
        QVERIFY(!metainfo.isEmpty());
        QVERIFY(metainfo.contains(QStringLiteral("<id>") + id + QStringLiteral("</id>")));
        QVERIFY(
            metainfo.contains(QStringLiteral(">") + id + QStringLiteral(".desktop</launchable>")));
        QVERIFY(metainfo.contains(QStringLiteral("<binary>") +
                                  QString::fromUtf8(tallyclock::kBinaryName) +
                                  QStringLiteral("</binary>")));
        const QRegularExpression release(QStringLiteral("<release version=\"([^\"]+)\""));
        // The newest release comes first and is this build's version.
        QCOMPARE(release.match(metainfo).captured(1), QCoreApplication::applicationVersion());
        QCOMPARE(QCoreApplication::applicationVersion(), QString::fromUtf8(tallyclock::kVersion));
        QVERIFY(!metainfo.contains(QLatin1Char('@')));
    }
};

QTEST_MAIN(DesktopIdentityTest)
#include "DesktopIdentityTest.moc"
