// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace tallyclock {

// One thing asked of the running instance, in the order it was given.
struct RemoteVerb {
    enum class Kind { Start, Stop, Pause, Select, Show, Compact, StopSound, Quit };
    Kind kind = Kind::Show;
    int row = 0;   // 1, 2 or 3; 0 for all rows
    QString name;  // the setting chosen by Select
};

// A verb as the command line, the client and the bus service know it. The
// command line's option and its help, the bus method and its arguments all
// come from here; the interface file (Tallyclock1.xml) spells the methods
// with the same arguments.
struct VerbSpec {
    RemoteVerb::Kind kind;
    const char* option;  // "start" for --start
    const char* method;  // "Start", with (i row) and then (s name) as the flags say
    bool takesRow;
    bool takesName;
    bool mayStartProgram;     // with no instance running, the program starts and does it
    const char* description;  // for --help (translated in the CommandLine context)
};

inline constexpr VerbSpec kVerbs[] = {
    {RemoteVerb::Kind::Start, "start", "Start", true, false, true,
     QT_TRANSLATE_NOOP("CommandLine", "行を Start します (動いている行はそのまま)")},
    {RemoteVerb::Kind::Stop, "stop", "Stop", true, false, true,
     QT_TRANSLATE_NOOP("CommandLine", "行を STOP します (止まっている行はそのまま)")},
    {RemoteVerb::Kind::Pause, "pause", "Pause", true, false, true,
     QT_TRANSLATE_NOOP("CommandLine", "行を PAUSE し、PAUSE 中なら Restart します")},
    {RemoteVerb::Kind::Select, "select", "Select", true, true, true,
     QT_TRANSLATE_NOOP("CommandLine", "行の設定を選びます (動いている行は変えられません)")},
    {RemoteVerb::Kind::Show, "show", "Show", false, false, true,
     QT_TRANSLATE_NOOP("CommandLine", "ﾒｲﾝｳｨﾝﾄﾞｳを前に出します (ﾀｽｸﾄﾚｲや最小化から)")},
    {RemoteVerb::Kind::Compact, "compact", "Compact", false, false, true,
     QT_TRANSLATE_NOOP("CommandLine", "小さな窓を開く/閉じる (ｻｲｽﾞ変更と同じ)")},
    {RemoteVerb::Kind::StopSound, "stop-sound", "StopSound", false, false, false,
     QT_TRANSLATE_NOOP("CommandLine", "鳴っているｱﾗｰﾑ音を止めます (♪Stop と同じ)")},
    {RemoteVerb::Kind::Quit, "quit", "Quit", false, false, false,
     QT_TRANSLATE_NOOP("CommandLine", "Tallyclock を終了します")},
};

inline const VerbSpec& verbSpec(RemoteVerb::Kind kind) {
    for (const VerbSpec& info : kVerbs)
        if (info.kind == kind)
            return info;
    return kVerbs[0];
}

// The verb whose bus method this is; null for none.
inline const VerbSpec* verbByMethod(QStringView method) {
    for (const VerbSpec& info : kVerbs)
        if (method == QLatin1String(info.method))
            return &info;
    return nullptr;
}

}  // namespace tallyclock
