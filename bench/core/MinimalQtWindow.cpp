// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the start-up benchmark compares the program with: the smallest
// Qt Widgets program that shows one label in the program's dialog font.
// With TALLYCLOCK_REPORT_MAPPED set it prints the wall-clock time of its
// first expose, in the program's format.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class MappedReporter : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && window->isExposed()) {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                std::fprintf(stderr, "tallyclock-mapped %lld.%09ld\n",
                             static_cast<long long>(now.tv_sec), now.tv_nsec);
                std::fflush(stderr);
                qApp->removeEventFilter(this);
            }
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MappedReporter reporter;
    if (std::getenv("TALLYCLOCK_REPORT_MAPPED") != nullptr)
        app.installEventFilter(&reporter);
    QLabel label(QStringLiteral("00：00：00"));
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("IPA Pゴシック")});
    font.setPointSize(9);
    label.setFont(font);
    label.show();
    return QApplication::exec();
}
