// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "desktop/DialogUnits.h"
#include "desktop/MessageBox.h"
#include "desktop/PlatformLimits.h"
#include "desktop/SignedEdit.h"
#include "desktop/TypingLimit.h"
#include "desktop/UpDown.h"
#include "options/ColorSwatch.h"
#include "settings/AppOptions.h"
#include "settings/OptionKeys.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextHelpers.h"

namespace tallyclock {

namespace id = optionsdlg;

namespace {

// The options a native Wayland client cannot honour: the start position, the
// opacities, the compact window's position and staying on top.
constexpr int kPlacementControls[] = {
    id::kXEdit,
    id::kXUpDown,
    id::kYEdit,
    id::kYUpDown,
    id::kTakePosition,
    id::kActiveAlphaEdit,
    id::kActiveAlphaUpDown,
    id::kInactiveAlphaEdit,
    id::kInactiveAlphaUpDown,
    id::kFixedPositionRadio,
    id::kRelativePositionRadio,
    id::kCompactXEdit,
    id::kCompactXUpDown,
    id::kCompactYEdit,
    id::kCompactYUpDown,
    id::kCornerButton,
    id::kAlignmentList,
    id::kTopmostCheck,
};

// Store key of each colour entry: the grid's columns are normal text, normal
// background, overtime text, overtime background; its rows the timer rows.
constexpr std::array<std::string_view, 12> kColorKeys = {
    "TColor00", "TColor10", "TColor20", "BColor00", "BColor10", "BColor20",
    "TColor01", "TColor11", "TColor21", "BColor01", "BColor11", "BColor21"};

constexpr int kSwatchColumns[] = {40, 78, 120, 158};
constexpr int kSwatchRows[] = {66, 80, 94};

constexpr int kPositionLimit = 9999;
constexpr int kSignedEditSize = 6;
constexpr int kWordRoom = 23;  // characters kept of a unit word

const char* const kAlignments[] = {"移動なし", "左上合わせ", "右上合わせ", "右下合わせ",
                                   "左下合わせ"};

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The work area of the screen under a point 16 pixels inside the main
// window's top-left corner; the primary one when no screen holds it. The
// screen's available area leaves out the panels and docks.
QRect mainWindowWorkArea(const QRect& mainFrame) {
    const QPoint probe = mainFrame.topLeft() + QPoint(16, 16);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(probe))
            return screen->availableGeometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

QRect primaryWorkArea() {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options,
                             OptionsHost& host)
    : TemplateDialog(owner, QString::fromUtf8(id::kCaption)),
      store_(store),
      options_(options),
      host_(host) {
    build();
    fillOptionsDialog();
    // A native Wayland client cannot place, stack or fade its own windows.
    if (windowPlacementLimited())
        for (int controlId : kPlacementControls)
            markUnavailableHere(control(controlId));
}

OptionsDialog::~OptionsDialog() = default;

QWidget* OptionsDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

void OptionsDialog::build() {
    const DialogUnits u = DialogUnits::of(font());
    setFixedSize(u.x(201), u.y(252));

    const auto label = [&](const char* text, int x, int y) {
        auto* widget = new QLabel(QString::fromUtf8(text), this);
        widget->move(u.x(x), u.y(y));
        widget->resize(widget->sizeHint());
    };
    const auto keep = [&](int controlId, QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        controls_[controlId] = widget;
    };
    const auto edit = [&](int controlId, const char* name, QRect rect, int limit, bool digitsOnly) {
        auto* line = new QLineEdit(this);
        line->setGeometry(rect);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        new TypingLimit(line, limit, digitsOnly);
        keep(controlId, line, name);
        return line;
    };
    const auto signedEdit = [&](int controlId, const char* name, QRect rect) {
        QLineEdit* line = edit(controlId, name, rect, 5, false);
        connect(line, &QLineEdit::textChanged, this,
                [line] { filterSignedEdit(line, kSignedEditSize); });
        return line;
    };
    const auto upDown = [&](int controlId, const char* name, QLineEdit* buddy, int low, int high,
                            bool isSigned) {
        auto* arrows = new UpDown(buddy, low, high, isSigned, this);
        keep(controlId, arrows, name);
    };
    const auto pushButton = [&](int controlId, const char* name, const char* text, QRect rect) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setGeometry(rect);
        keep(controlId, button, name);
        return button;
    };
    const auto check = [&](int controlId, const char* name, const char* text, int x, int y) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->move(u.x(x), u.y(y));
        box->resize(box->sizeHint().width(), std::max(u.y(12), box->sizeHint().height()));
        keep(controlId, box, name);
        return box;
    };

    label("初期位置", 8, 8);
    label("X", 40, 8);
    label("Y", 82, 8);
    QLineEdit* x = signedEdit(id::kXEdit, "startXEdit", u.rect(46, 8, 30, 12));
    upDown(id::kXUpDown, "startXUpDown", x, -kPositionLimit, kPositionLimit, true);
    QLineEdit* y = signedEdit(id::kYEdit, "startYEdit", u.rect(87, 8, 30, 12));
    upDown(id::kYUpDown, "startYUpDown", y, -kPositionLimit, kPositionLimit, true);
    QPushButton* take =
        pushButton(id::kTakePosition, "takePositionButton", "現在位置取得", u.rect(122, 8, 60, 12));
    connect(take, &QPushButton::clicked, this, &OptionsDialog::takeMainWindowPosition);

    label("透過度", 8, 24);
    label("Active時", 40, 24);
    label("非Active時", 122, 24);
    QLineEdit* active =
        edit(id::kActiveAlphaEdit, "activeAlphaEdit", u.rect(68, 24, 26, 12), 3, true);
    upDown(id::kActiveAlphaUpDown, "activeAlphaUpDown", active, 0, 255, false);
    QLineEdit* inactive =
        edit(id::kInactiveAlphaEdit, "inactiveAlphaEdit", u.rect(156, 24, 26, 12), 3, true);
    upDown(id::kInactiveAlphaUpDown, "inactiveAlphaUpDown", inactive, 0, 255, false);

    label("文字高", 8, 40);
    QLineEdit* size = edit(id::kFontSizeEdit, "fontSizeEdit", u.rect(40, 40, 22, 12), 2, true);
    upDown(id::kFontSizeUpDown, "fontSizeUpDown", size, 9, 99, false);
    auto* bold = new QCheckBox(QStringLiteral("Bold"), this);
    bold->setGeometry(u.rect(68, 40, 30, 12));
    bold->resize(std::max(bold->width(), bold->sizeHint().width()), bold->height());
    keep(id::kBoldCheck, bold, "boldCheck");

    label("色指定", 8, 57);
    label("通常文字/背景", 49, 57);
    label("超過時文字/背景", 122, 57);
    label("(1)", 28, 66);
    label("(2)", 28, 80);
    label("(3)", 28, 94);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            const int index = 3 * column + row;
            auto* swatch = new ColorSwatchButton(colors_[static_cast<std::size_t>(index)], this);
            swatch->setGeometry(u.rect(kSwatchColumns[column], kSwatchRows[row], 37, 12));
            swatch->setObjectName(QStringLiteral("swatch%1").arg(index));
            controls_[id::kFirstSwatch + index] = swatch;
            connect(swatch, &QPushButton::clicked, this, [this, index] { chooseColor(index); });
        }
    }

    label("Cｻｲｽﾞ", 8, 114);
    label("位置", 30, 114);
    auto* fixed = new QRadioButton(QString::fromUtf8("指定"), this);
    fixed->setGeometry(u.rect(50, 114, 22, 12));
    fixed->resize(std::max(fixed->width(), fixed->sizeHint().width()), fixed->height());
    keep(id::kFixedPositionRadio, fixed, "fixedPositionRadio");
    auto* relative = new QRadioButton(QString::fromUtf8("現在位置"), this);
    relative->setGeometry(u.rect(50, 128, 40, 13));
    relative->resize(std::max(relative->width(), relative->sizeHint().width()), relative->height());
    keep(id::kRelativePositionRadio, relative, "relativePositionRadio");
    QLineEdit* compactX = signedEdit(id::kCompactXEdit, "compactXEdit", u.rect(85, 114, 30, 12));
    upDown(id::kCompactXUpDown, "compactXUpDown", compactX, -kPositionLimit, kPositionLimit, true);
    QLineEdit* compactY = signedEdit(id::kCompactYEdit, "compactYEdit", u.rect(126, 114, 30, 12));
    upDown(id::kCompactYUpDown, "compactYUpDown", compactY, -kPositionLimit, kPositionLimit, true);
    QPushButton* corner =
        pushButton(id::kCornerButton, "cornerButton", id::kBottomRight, u.rect(158, 114, 37, 12));
    connect(corner, &QPushButton::clicked, this, &OptionsDialog::pressCorner);
    label("＋", 90, 128);
    auto* alignment = new QComboBox(this);
    // The template's height includes the dropped list; the field is one line.
    alignment->setGeometry(u.x(100), u.y(128), u.x(57), alignment->sizeHint().height());
    keep(id::kAlignmentList, alignment, "alignmentList");

    label("初期設定", 8, 146);
    check(id::kTopmostCheck, "topmostCheck", "最前面", 50, 146);
    check(id::kSoundCheck, "soundCheck", "音声", 90, 146);
    check(id::kResidentCheck, "residentCheck", "常駐", 126, 146);

    label("ﾀｲﾏｰ割込", 8, 160);
    label("msec毎", 80, 160);
    QLineEdit* tick = edit(id::kTickEdit, "tickEdit", u.rect(40, 160, 37, 12), 5, true);
    upDown(id::kTickUpDown, "tickUpDown", tick, 100, 60000, false);

    label("音声置換", 8, 176);
    label("hour", 40, 176);
    label("min", 96, 176);
    label("sec", 149, 176);
    edit(id::kHourWordEdit, "hourWordEdit", u.rect(54, 176, 34, 12), 10, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit(id::kMinuteWordEdit, "minuteWordEdit", u.rect(108, 176, 34, 12), 10, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit(id::kSecondWordEdit, "secondWordEdit", u.rect(161, 176, 34, 12), 10, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QCheckBox* save = check(id::kSaveCheck, "saveSelectionCheck", "終了時に選択設定を保存", 8, 192);
    QCheckBox* autoStart = check(id::kAutoCheck, "autoStartCheck", "次回起動時に実行", 108, 192);
    connect(save, &QCheckBox::toggled, autoStart, &QWidget::setEnabled);
    check(id::kCloseToTrayCheck, "closeToTrayCheck", "「×閉じる」でﾀｽｸﾄﾚｲへ常駐する", 8, 206);

    QPushButton* ok = pushButton(id::kOk, "okButton", "OK", u.rect(112, 230, 40, 16));
    QPushButton* cancel =
        pushButton(id::kCancel, "cancelButton", "ｷｬﾝｾﾙ", u.rect(156, 230, 40, 16));
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { closeWith(id::kOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(id::kCancel); });
}

void OptionsDialog::fillOptionsDialog() {
    namespace key = options;
    SettingsStore::ReadSnapshot snapshot(store_);
    const auto setText = [&](int controlId, const QString& text) {
        control<QLineEdit>(controlId)->setText(text);
    };
    const auto setNumber = [&](int controlId, long long value) {
        setText(controlId, QString::number(value));
    };
    const auto setChecked = [&](int controlId, bool on) {
        control<QAbstractButton>(controlId)->setChecked(on);
    };
    const auto readFlag = [&](const key::FlagKey& flag) {
        return store_.readFlag(flag.key, flag.defaultText);
    };

    const QRect frame = host_.mainWindowFrame();
    setNumber(id::kXEdit, store_.readInt(key::kXDialog.key, std::to_string(frame.left()),
                                         -kPositionLimit, kPositionLimit));
    setNumber(id::kYEdit, store_.readInt(key::kYDialog.key, std::to_string(frame.top()),
                                         -kPositionLimit, kPositionLimit));

    setNumber(id::kActiveAlphaEdit, options_.activeAlpha);
    setNumber(id::kInactiveAlphaEdit, options_.inactiveAlpha);

    setNumber(id::kFontSizeEdit, store_.readInt(key::kFSize.key, key::kFSize.defaultText,
                                                key::kFSize.min, key::kFSize.max));
    setChecked(id::kBoldCheck, readFlag(key::kFBold));

    // Text colours as the last appearance pass left them, backgrounds from the store.
    for (int row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        colors_[r] = options_.textColors[r * 2];
        colors_[6 + r] = options_.textColors[r * 2 + 1];
        colors_[3 + r] = store_.readColor(kColorKeys[3 + r], key::backColorDefault(0));
        colors_[9 + r] = store_.readColor(kColorKeys[9 + r], key::backColorDefault(1));
    }

    const QRect work = primaryWorkArea();
    const int offeredX = work.x() + work.width() - host_.panelDisplayInnerWidth();
    setNumber(id::kCompactXEdit, store_.readInt(key::kMPosX.key, std::to_string(offeredX),
                                                -kPositionLimit, kPositionLimit));
    setNumber(id::kCompactYEdit, store_.readInt(key::kMPosY.key, key::kMPosY.defaultText,
                                                -kPositionLimit, kPositionLimit));

    auto* alignment = control<QComboBox>(id::kAlignmentList);
    alignment->clear();
    for (const char* text : kAlignments)
        alignment->addItem(QString::fromUtf8(text));
    if (options_.compactPosition < 0) {
        setChecked(id::kFixedPositionRadio, true);
        alignment->setCurrentIndex(0);
    } else {
        setChecked(id::kRelativePositionRadio, true);
        alignment->setCurrentIndex(std::min(options_.compactPosition, 4));
    }

    setNumber(id::kTickEdit,
              store_.readInt(key::kInt.key, key::kInt.defaultText, key::kInt.min, key::kInt.max));

    setChecked(id::kTopmostCheck, readFlag(key::kTop));
    setChecked(id::kSoundCheck, readFlag(key::kWav));
    setChecked(id::kResidentCheck, readFlag(key::kTsr));

    setText(id::kHourWordEdit, fromStd(options_.hourWord));
    setText(id::kMinuteWordEdit, fromStd(options_.minuteWord));
    setText(id::kSecondWordEdit, fromStd(options_.secondWord));

    setChecked(id::kSaveCheck, readFlag(key::kSave));
    setChecked(id::kAutoCheck, readFlag(key::kAuto));
    setChecked(id::kCloseToTrayCheck, readFlag(key::kClose));
    control(id::kAutoCheck)->setEnabled(control<QCheckBox>(id::kSaveCheck)->isChecked());
}

void OptionsDialog::storeOptionsDialog() {
    namespace key = options;
    const auto number = [&](int controlId, bool isSigned) {
        return dialogInteger(control<QLineEdit>(controlId)->text(), isSigned);
    };
    const auto checked = [&](int controlId) {
        return control<QAbstractButton>(controlId)->isChecked();
    };
    const auto text = [&](int controlId) { return control<QLineEdit>(controlId)->text(); };

    int interval = 0;
    {
        // One replacement of the profile for the whole set.
        SettingsStore::WriteBatch batch(store_);
        store_.writeInt(key::kXDialog.key,
                        boundInt(number(id::kXEdit, true), -kPositionLimit, kPositionLimit));
        store_.writeInt(key::kYDialog.key,
                        boundInt(number(id::kYEdit, true), -kPositionLimit, kPositionLimit));

        options_.activeAlpha = boundInt(number(id::kActiveAlphaEdit, false), 0, 255);
        options_.inactiveAlpha = boundInt(number(id::kInactiveAlphaEdit, false), 0, 255);
        char alpha[16];
        std::snprintf(alpha, sizeof alpha, "%03d%03d", options_.activeAlpha,
                      options_.inactiveAlpha);
        store_.writeText(key::kAlpha.key, std::string_view(alpha));

        store_.writeInt(key::kFSize.key, boundInt(number(id::kFontSizeEdit, false), key::kFSize.min,
                                                  key::kFSize.max));
        store_.writeFlag(key::kFBold.key, checked(id::kBoldCheck));

        for (std::size_t k = 0; k < kColorKeys.size(); ++k)
            store_.writeColor(kColorKeys[k], colors_[k]);

        options_.compactPosition = checked(id::kFixedPositionRadio)
                                       ? -1
                                       : control<QComboBox>(id::kAlignmentList)->currentIndex();
        store_.writeInt(key::kMPos.key, options_.compactPosition);
        store_.writeInt(key::kMPosX.key,
                        boundInt(number(id::kCompactXEdit, true), -kPositionLimit, kPositionLimit));
        store_.writeInt(key::kMPosY.key,
                        boundInt(number(id::kCompactYEdit, true), -kPositionLimit, kPositionLimit));

        interval = boundInt(number(id::kTickEdit, false), key::kInt.min, key::kInt.max);
        store_.writeInt(key::kInt.key, interval);

        store_.writeFlag(key::kTop.key, checked(id::kTopmostCheck));
        store_.writeFlag(key::kWav.key, checked(id::kSoundCheck));
        store_.writeFlag(key::kTsr.key, checked(id::kResidentCheck));

        options_.hourWord = utf8Prefix(text(id::kHourWordEdit).toStdString(), kWordRoom);
        options_.minuteWord = utf8Prefix(text(id::kMinuteWordEdit).toStdString(), kWordRoom);
        options_.secondWord = utf8Prefix(text(id::kSecondWordEdit).toStdString(), kWordRoom);
        store_.writeText(key::kRHour.key, options_.hourWord);
        store_.writeText(key::kRMin.key, options_.minuteWord);
        store_.writeText(key::kRSec.key, options_.secondWord);

        store_.writeFlag(key::kSave.key, checked(id::kSaveCheck));
        store_.writeFlag(key::kAuto.key, checked(id::kAutoCheck));
        store_.writeFlag(key::kClose.key, checked(id::kCloseToTrayCheck));
    }
    host_.restartTick(interval);
    host_.applyAppearance();
    host_.layoutCompactWindow();
}

void OptionsDialog::takeMainWindowPosition() {
    const QRect frame = host_.mainWindowFrame();
    control<QLineEdit>(id::kXEdit)->setText(QString::number(frame.left()));
    control<QLineEdit>(id::kYEdit)->setText(QString::number(frame.top()));
}

void OptionsDialog::pressCorner() {
    const QRect area = mainWindowWorkArea(host_.mainWindowFrame());
    auto* button = control<QPushButton>(id::kCornerButton);
    QLineEdit* x = control<QLineEdit>(id::kCompactXEdit);
    QLineEdit* y = control<QLineEdit>(id::kCompactYEdit);
    if (button->text() == QString::fromUtf8(id::kBottomRight)) {
        button->setText(QString::fromUtf8(id::kTopLeft));
        // Room for a compact window three displays high.
        const QSize display = host_.rowDisplaySize();
        x->setText(QString::number(area.x() + area.width() - display.width()));
        y->setText(QString::number(area.y() + area.height() - 3 * display.height()));
    } else {
        button->setText(QString::fromUtf8(id::kBottomRight));
        x->setText(QString::number(area.x()));
        y->setText(QString::number(area.y()));
    }
}

void OptionsDialog::chooseColor(int index) {
    chooseSwatchColor(this, colors_[static_cast<std::size_t>(index)], nullptr);
    for (int k = id::kFirstSwatch; k <= id::kLastSwatch; ++k)
        control(k)->update();
}

void OptionsDialog::closeWith(int controlId) {
    if (controlId == id::kOk)
        storeOptionsDialog();
    finish();
}

void OptionsDialog::closeBoxAnswered(bool save) {
    if (save)
        storeOptionsDialog();
    finish();
}

int runOptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options, OptionsHost& host) {
    OptionsDialog dialog(owner, store, options, host);
    dialog.exec();
    return 0;
}

}  // namespace tallyclock
