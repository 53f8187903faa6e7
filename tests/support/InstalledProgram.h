// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

// The program beside its profile in a folder of its own, as a user keeps a
// portable copy: the command "tallyclock", the window program it starts and
// tallyclock.ini. Needs TALLYCLOCK_BINARY and TALLYCLOCK_WINDOW_BINARY.
struct InstalledProgram {
    InstalledProgram() {
        binary = dir.filePath(QStringLiteral("tallyclock"));
        copyExecutable(QStringLiteral(TALLYCLOCK_BINARY), binary);
        copyExecutable(QStringLiteral(TALLYCLOCK_WINDOW_BINARY),
                       dir.filePath(QStringLiteral("tallyclock-gui")));
        profile = dir.filePath(QStringLiteral("tallyclock.ini")).toStdString();
    }
    QTemporaryDir dir;
    QString binary;
    std::string profile;

  private:
    static void copyExecutable(const QString& from, const QString& to) {
        QFile::copy(from, to);
        QFile(to).setPermissions(QFileDevice::ExeOwner | QFileDevice::ReadOwner |
                                 QFileDevice::WriteOwner);
    }
};
