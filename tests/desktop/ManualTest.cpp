// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "AppIdentity.h"
#include "desktop/BuildConfig.h"
#include "desktop/Manual.h"
#include "desktop/OpenTarget.h"
#include "dialogkit/MessageBox.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the help pages and the code that finds and opens them. outlineOf() boils a page down to
// comparable strings, so the two languages' pages can be held against each other. findManual() is
// tried on the build tree, a staged install, a hand-made tree and an empty directory, and
// contents() compares what it finds byte for byte with the source page; a file that cannot be
// opened reads as empty. openHelp() runs against a stub opener, and since that handler and the
// recorded message outlast a call, the last test resets them as it goes.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Japanese page in the source tree, the reference that built and installed copies are compared
// with. The TALLYCLOCK_ macros must expand to string literals, as they are joined to the literal
// beside them.
const QString kSourceManual = QStringLiteral(TALLYCLOCK_SOURCE_DIR "/resources/help/index.html");

// The manual's outline: each section's anchor with the number of its
// subsections, then the table of contents' links.
QStringList outlineOf(const QString& path) {
    const QString html = QString::fromUtf8(contents(path));
    QStringList outline;
    // Group 1 is the heading level and group 2 the anchor: <h2 id="start"> gives "2" and "start",
    // a plain <h3> gives "3" and an empty anchor. A heading with any other attribute does not
    // match.
    static const QRegularExpression heading(QStringLiteral("<h([23])(?: id=\"([^\"]*)\")?>"));
    int subsections = 0;
    for (const QRegularExpressionMatch& m : heading.globalMatch(html)) {
        if (m.captured(1) == u"3"_s) {
            ++subsections;
            continue;
        }
        // A section's count is known only when the next h2 arrives, so it is added to the entry
        // before. An h2 "a", two h3 and an h2 "b" give "a 2", then "b 0" after the loop. An h3
        // ahead of the first h2 is dropped by the reset below.
        if (!outline.isEmpty())
            outline.last() += u" "_s + QString::number(subsections);
        subsections = 0;
        outline << m.captured(2);
    }
    // No h2 follows the last section, so its count is added here. A page without any h2 leaves the
    // outline empty.
    if (!outline.isEmpty())
        outline.last() += u" "_s + QString::number(subsections);
    // Only a link placed directly after its <li> counts as a contents entry, which leaves out
    // links within the running text.
    static const QRegularExpression link(QStringLiteral("<li><a href=\"#([^\"]*)\">"));
    for (const QRegularExpressionMatch& m : link.globalMatch(html))
        outline << u"contents #"_s + m.captured(1);
    return outline;
}

}  // namespace

class ManualTest : public QObject {
    Q_OBJECT

  private slots:
    // Both languages' manuals have the same sections and subsections, and
    // their tables of contents list the same ones.
    void manualsHaveTheSameSections() {
        const QStringList japanese = outlineOf(kSourceManual);
        const QStringList english =
            outlineOf(QStringLiteral(TALLYCLOCK_SOURCE_DIR "/resources/help/index.en.html"));
        // Two unreadable pages would give two empty outlines that compare equal; this minimum
        // rules that out.
        QVERIFY(japanese.size() > 10);
        QCOMPARE(english.join(u"\n"_s), japanese.join(u"\n"_s));
        // mid(10) drops the ten characters of "contents #", so "contents #alarm" must match
        // exactly one entry like "alarm 3". A missing anchor gives 0 and a repeated one 2.
        // Checking one language is enough, as the outlines are equal by now.
        for (const QString& entry : japanese)
            if (entry.startsWith(u"contents #"_s))
                QVERIFY2(japanese.filter(QRegularExpression(u"^"_s + entry.mid(10) + u" \\d+$"_s))
                                 .size() == 1,
                         qPrintable(entry));
    }

    void foundBesideTheBuiltProgram() {
        const QString manual = findManualFor(QStringLiteral(TALLYCLOCK_PROGRAM_DIR));
        // The prefix shows that the page came from the build tree and not from an installed copy.
        // Its closing slash keeps a sibling directory with a longer name from matching.
        QVERIFY2(manual.startsWith(QStringLiteral(TALLYCLOCK_BUILD_DIR "/")), qPrintable(manual));
        QCOMPARE(contents(manual), contents(kSourceManual));
    }

    // A packager's install: another prefix, under a DESTDIR. The installed
    // program finds the manual that the same install put down.
    void foundAfterAnInstallToAnyPrefix() {
        QTemporaryDir root;
        QProcess install;
        // setProcessEnvironment() replaces the whole environment, so the current one is copied and
        // DESTDIR added to it.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // CMake puts DESTDIR in front of the prefix, so the files land in the temporary directory
        // under opt/tc-test and the real /opt is not touched.
        env.insert(QStringLiteral("DESTDIR"), root.path());
        install.setProcessEnvironment(env);
        install.start(QStringLiteral(TALLYCLOCK_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(TALLYCLOCK_BUILD_DIR),
                       QStringLiteral("--prefix"), QStringLiteral("/opt/tc-test")});
        // False when the install could not start or runs longer than 60 seconds.
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

        const QString bin = root.path() + QStringLiteral("/opt/tc-test/bin");
        QVERIFY(QFileInfo(bin + QLatin1Char('/') + QString::fromUtf8(tallyclock::kBinaryName))
                    .isExecutable());
        // The window program, which opens the manual, is off the PATH.
        const QString libexec = root.path() + QStringLiteral("/opt/tc-test/libexec/tallyclock");
        QVERIFY(QFileInfo(libexec + QLatin1Char('/') + QString::fromUtf8(tallyclock::kBinaryName) +
                          QStringLiteral("-gui"))
                    .isExecutable());
        QVERIFY(!QFileInfo::exists(bin + QLatin1Char('/') +
                                   QString::fromUtf8(tallyclock::kBinaryName) +
                                   QStringLiteral("-gui")));
        const QString manual = findManualFor(libexec);
        QCOMPARE(manual,
                 root.path() + QStringLiteral("/opt/tc-test/share/tallyclock/help/index.html"));
        QCOMPARE(contents(manual), contents(kSourceManual));
        QVERIFY(QFileInfo::exists(QFileInfo(manual).path() + QStringLiteral("/manual.css")));
    }

    // The English interface opens the English manual from the same places,
    // and the Japanese one where an English manual is missing.
    void englishManualBesideTheJapaneseOne() {
        const QString built = tallyclock::findManual(QStringLiteral(TALLYCLOCK_PROGRAM_DIR),
                                                     tallyclock::UiLanguage::English);
        QVERIFY2(built.endsWith(QStringLiteral("/index.en.html")), qPrintable(built));
        QCOMPARE(contents(built),
                 contents(QStringLiteral(TALLYCLOCK_SOURCE_DIR "/resources/help/index.en.html")));

        QTemporaryDir dir;
        const QString bin = dir.filePath(QStringLiteral("libexec/tallyclock"));
        // cleanPath() folds any ".." of the relative path, so the directory made here and the path
        // compared below are spelt alike.
        const QString help = QDir::cleanPath(bin + QLatin1Char('/') +
                                             QString::fromUtf8(tallyclock::kManualFromProgram));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QDir().mkpath(help));
        // Only index.html is copied, so the lookup for English finds no index.en.html and has to
        // fall back.
        QVERIFY(QFile::copy(kSourceManual, help + QStringLiteral("/index.html")));
        QCOMPARE(tallyclock::findManual(bin, tallyclock::UiLanguage::English),
                 help + QStringLiteral("/index.html"));
    }

    // A program copied away from any manual falls back to the configured
    // install, and to nothing when that is not there either.
    void copiedProgramFallsBackToTheInstalledManual() {
        QTemporaryDir elsewhere;
        const QString installed =
            QDir::cleanPath(QString::fromUtf8(tallyclock::kManualInstalledDir) + u"/index.html"_s);
        // The expected value depends on the machine: the installed page where there is one,
        // otherwise an empty string.
        QCOMPARE(findManualFor(elsewhere.path()),
                 QFileInfo::exists(installed) ? installed : QString());
    }

    void openingFailsWithAMessage() {
        QList<QUrl> opened;
        tallyclock::setOpenTargetHandler([&opened](const tallyclock::OpenRequest& request) {
            opened << request.url;
            return true;
        });
        tallyclock::clearLastMessageRequest();
        tallyclock::openHelp(nullptr, kSourceManual);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(kSourceManual)});
        QVERIFY(!tallyclock::lastMessageRequest());

        // No manual found, and a page the desktop refuses to open.
        for (const QString& target : {QString(), QStringLiteral("https://example.org/help")}) {
            tallyclock::setOpenTargetHandler([](const tallyclock::OpenRequest&) { return false; });
            // The prepared answer keeps a modal box from opening and blocking the test. It serves
            // one box only, so each pass sets it again.
            tallyclock::setNextMessageAnswer(tallyclock::MessageResult::Ok);
            tallyclock::openHelp(nullptr, target);
            const auto request = tallyclock::lastMessageRequest();
            QVERIFY(request);
            QCOMPARE(request->text, QString::fromUtf8(tallyclock::kHelpFailedText));
            tallyclock::clearLastMessageRequest();
        }
        tallyclock::setOpenTargetHandler({});
    }

  private:
    static QString findManualFor(const QString& dir) { return tallyclock::findManual(dir); }
};

QTEST_MAIN(ManualTest)
#include "ManualTest.moc"
