// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the start-up benchmark compares the program with: the smallest
// Qt Widgets program that shows one label in the program's dialog font.
// With TALLYCLOCK_REPORT_MAPPED set it prints the wall-clock time of its
// first expose, in the program's format. With TALLYCLOCK_FLOOR_TICK_MS set it
// ticks at that interval and shows the time of day, a new text once a second:
// the floor of a program whose display runs.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <cstdlib>

#include "benchsupport/MappedReporter.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tallyclock::MappedReporter reporter;
    if (std::getenv("TALLYCLOCK_REPORT_MAPPED") != nullptr)
        app.installEventFilter(&reporter);
    QLabel label(QStringLiteral("00：00：00"));
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPA Pゴシック")});
    font.setPointSize(9);
    label.setFont(font);
    label.show();
    QTimer tick;
    if (const char* interval = std::getenv("TALLYCLOCK_FLOOR_TICK_MS")) {
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &label, [&label] {
            const QString now = QTime::currentTime().toString(QStringLiteral("hh：mm：ss"));
            if (label.text() != now)
                label.setText(now);
        });
        tick.start(std::atoi(interval));
    }
    return QApplication::exec();
}
