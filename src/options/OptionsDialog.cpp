// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <string>
#include <string_view>

#include "desktop/LoginStart.h"
#include "desktop/PlatformLimits.h"
#include "dialogkit/DialogUnits.h"
#include "dialogkit/MessageBox.h"
#include "dialogkit/SignedEdit.h"
#include "dialogkit/TypingLimit.h"
#include "dialogkit/UpDown.h"
#include "options/ColorSwatch.h"
#include "settings/AppOptions.h"
#include "settings/OptionSchema.h"
#include "settings/SettingsStore.h"
#include "settings/Text.h"
#include "settings/TextHelpers.h"
#include "settings/UiLanguage.h"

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

// Swatch k sits in column k / 3 and row k % 3 of the grid; its columns are
// normal text, normal background, overtime text, overtime background, its
// rows the timer rows.
struct SwatchSlot {
    // Zero-based timer row; overtime is 0 or 1 because it serves as the second index of the colour
    // tables.
    std::size_t row;
    std::size_t overtime;
    bool text;
};
// Swatch 7 lies in column 2, row 1, which gives overtime 1 and text true: the overtime text colour
// of the second timer row.
SwatchSlot swatchSlot(std::size_t k) {
    const std::size_t column = k / 3;
    return {k % 3, column / 2, column % 2 == 0};
}
// The one place that ties a swatch number to its stored entry; reading and writing both go through
// it, so they cannot disagree.
const ColorEntry& swatchEntry(std::size_t k) {
    const auto [row, overtime, text] = swatchSlot(k);
    return text ? options::kTextColor[row][overtime] : options::kBackColor[row][overtime];
}

QString swatchRole(std::size_t k) {
    const auto [row, overtime, text] = swatchSlot(k);
    // Rows count from 1 for the reader, like the (1) to (3) labels beside the grid.
    const int shownRow = static_cast<int>(row) + 1;
    if (overtime)
        return text ? OptionsDialog::tr("行%1 超過時の文字色").arg(shownRow)
                    : OptionsDialog::tr("行%1 超過時の背景色").arg(shownRow);
    return text ? OptionsDialog::tr("行%1 通常の文字色").arg(shownRow)
                : OptionsDialog::tr("行%1 通常の背景色").arg(shownRow);
}

constexpr int kSwatchColumns[] = {40, 78, 120, 158};
// English texts are longer: that layout is wider, with wider swatches.
constexpr int kEnglishSwatchColumns[] = {40, 90, 146, 196};
// Both column tables and this one are in dialog units and are indexed by the loops in
// buildColours, so they need four and three values.
constexpr int kSwatchRows[] = {66, 80, 94};

constexpr int kPositionLimit = options::kPositionLimit;
constexpr int kSignedEditSize = 6;

// The position in this list is the stored compact position, 0 to 4, so reordering it would change
// the meaning of saved profiles. The texts are only marked here and are translated when the list
// is filled.
const char* const kAlignments[] = {
    QT_TRANSLATE_NOOP("Options", "移動なし"), QT_TRANSLATE_NOOP("Options", "左上合わせ"),
    QT_TRANSLATE_NOOP("Options", "右上合わせ"), QT_TRANSLATE_NOOP("Options", "右下合わせ"),
    QT_TRANSLATE_NOOP("Options", "左下合わせ")};

// The dialog's own texts, in the interface's language.
QString tx(const char* text) {
    // The context must stay "Options", the one the QT_TRANSLATE_NOOP marks use, or the lookup
    // falls back to the source text.
    return QCoreApplication::translate("Options", text);
}

// The work area of the screen under a point 16 pixels inside the main
// window's top-left corner; the primary one when no screen holds it. The
// screen's available area leaves out the panels and docks.
QRect mainWindowWorkArea(const QRect& mainFrame) {
    // The inset finds the right screen even when the frame hangs slightly over its edge: a frame
    // at (-8, -8) is looked up at (8, 8).
    const QPoint probe = mainFrame.topLeft() + QPoint(16, 16);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().contains(probe))
            return screen->availableGeometry();
    QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen at all the area is an empty rectangle at the origin, and positions worked out
    // from it are relative to 0.
    return primary ? primary->availableGeometry() : QRect();
}

QRect primaryWorkArea() {
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

}  // namespace

OptionsDialog::OptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options,
                             OptionsHost& host)
    : TemplateDialog(owner, tx(id::kCaption), CloseBox::AsksToSave),
      store_(store),
      options_(options),
      host_(host) {
    // The order matters: build creates the controls and records them by id, bindControls looks
    // them up there, and the fill runs the bindings. Unavailable controls are marked last, when
    // they already show their values.
    build();
    bindControls();
    fillOptionsDialog();
    // A native Wayland client cannot place, stack or fade its own windows.
    if (windowPlacementLimited())
        for (int controlId : kPlacementControls)
            markUnavailableHere(control(controlId));
}

OptionsDialog::~OptionsDialog() = default;

// Null for an id that was never kept. Most callers use the result at once, so a control must be
// built before it is asked for.
QWidget* OptionsDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

// Places the options' controls in dialog units and keeps each one under its
// id; the English layout is wider.
class OptionsDialog::Layout {
  public:
    // The units come from the dialog's font and the language is read once, so the whole layout is
    // worked out on one basis.
    explicit Layout(OptionsDialog& dialog)
        : u(DialogUnits::of(dialog.font())),
          english(currentUiLanguage() == UiLanguage::English),
          dialog_(dialog) {}

    // A place across: the Japanese layout's, or the wider English one's.
    int across(int japanese, int inEnglish) const { return english ? inEnglish : japanese; }
    // Takes the untranslated text. The label is sized to its translation and not kept under an id,
    // since nothing looks it up later.
    void label(const char* text, int x, int y) {
        auto* widget = new QLabel(tx(text), &dialog_);
        widget->move(u.x(x), u.y(y));
        widget->resize(widget->sizeHint());
    }
    // The id is how the dialog finds the control again and the object name how it is found from
    // outside. The map only points at the widget; the dialog it was created in owns it.
    void keep(int controlId, QWidget* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        dialog_.controls_[controlId] = widget;
    }
    // The rectangle is already in pixels, converted by the caller. The limit holds back typing
    // only; the range is enforced when the value is stored.
    QLineEdit* edit(int controlId, const char* name, QRect rect, int limit, bool digitsOnly) {
        auto* line = new QLineEdit(&dialog_);
        line->setGeometry(rect);
        line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        new TypingLimit(line, limit, digitsOnly);
        keep(controlId, line, name);
        return line;
    }
    QLineEdit* signedEdit(int controlId, const char* name, QRect rect) {
        QLineEdit* line = edit(controlId, name, rect, 5, false);
        // Runs on each change of the text, including setText from a fill or a button, not only on
        // typing. The plain connect is the dialog's own, found because this class is nested in it.
        connect(line, &QLineEdit::textChanged, &dialog_,
                [line] { filterSignedEdit(line, kSignedEditSize); });
        return line;
    }
    void upDown(int controlId, const char* name, QLineEdit* buddy, int low, int high,
                bool isSigned) {
        keep(controlId, new UpDown(buddy, low, high, isSigned, &dialog_), name);
    }
    // Takes the source text and translates it here, so callers pass a marked literal and not the
    // result of tx().
    QPushButton* pushButton(int controlId, const char* name, const char* text, QRect rect) {
        auto* button = new QPushButton(tx(text), &dialog_);
        button->setGeometry(rect);
        keep(controlId, button, name);
        return button;
    }
    QCheckBox* check(int controlId, const char* name, const char* text, int x, int y) {
        auto* box = new QCheckBox(tx(text), &dialog_);
        box->move(u.x(x), u.y(y));
        // Twelve units is the least height; a font whose check box needs more gets it, and the
        // width follows the translated text.
        box->resize(box->sizeHint().width(), std::max(u.y(12), box->sizeHint().height()));
        keep(controlId, box, name);
        return box;
    }

    const DialogUnits u;
    const bool english;

  private:
    OptionsDialog& dialog_;
};

// No tab order is set, so Qt moves the focus in the order the controls are created here; moving a
// call or a control changes how the Tab key travels.
void OptionsDialog::build() {
    Layout l(*this);
    // In dialog units. buildButtons measures from this right edge, so the two must change
    // together.
    const int width = l.across(201, 252);
    setFixedSize(l.u.x(width), l.u.y(266));
    buildPlacement(l);
    buildColours(l);
    buildCompactWindow(l);
    buildStartUp(l);
    buildButtons(l, width);
}

// The main window's place, its opacity and the display font.
void OptionsDialog::buildPlacement(Layout& l) {
    l.label(QT_TRANSLATE_NOOP("Options", "初期位置"), 8, 8);
    l.label("X", 40, 8);
    l.label("Y", 82, 8);
    QLineEdit* x = l.signedEdit(id::kXEdit, "startXEdit", l.u.rect(46, 8, 30, 12));
    l.upDown(id::kXUpDown, "startXUpDown", x, -kPositionLimit, kPositionLimit, true);
    QLineEdit* y = l.signedEdit(id::kYEdit, "startYEdit", l.u.rect(87, 8, 30, 12));
    l.upDown(id::kYUpDown, "startYUpDown", y, -kPositionLimit, kPositionLimit, true);
    QPushButton* take =
        l.pushButton(id::kTakePosition, "takePositionButton",
                     QT_TRANSLATE_NOOP("Options", "現在位置取得"), l.u.rect(122, 8, 60, 12));
    // This only fills the two edits; nothing is stored before OK.
    connect(take, &QPushButton::clicked, this, &OptionsDialog::takeMainWindowPosition);

    l.label(QT_TRANSLATE_NOOP("Options", "透過度"), 8, 24);
    l.label(QT_TRANSLATE_NOOP("Options", "Active時"), 40, 24);
    l.label(QT_TRANSLATE_NOOP("Options", "非Active時"), 122, 24);
    QLineEdit* active =
        l.edit(id::kActiveAlphaEdit, "activeAlphaEdit", l.u.rect(68, 24, 26, 12), 3, true);
    // Three digits still let 999 be typed; bindOpacity cuts that to 255 when storing.
    l.upDown(id::kActiveAlphaUpDown, "activeAlphaUpDown", active, 0, 255, false);
    QLineEdit* inactive =
        l.edit(id::kInactiveAlphaEdit, "inactiveAlphaEdit", l.u.rect(156, 24, 26, 12), 3, true);
    l.upDown(id::kInactiveAlphaUpDown, "inactiveAlphaUpDown", inactive, 0, 255, false);

    l.label(QT_TRANSLATE_NOOP("Options", "文字高"), 8, 40);
    QLineEdit* size = l.edit(id::kFontSizeEdit, "fontSizeEdit", l.u.rect(40, 40, 22, 12), 2, true);
    l.upDown(id::kFontSizeUpDown, "fontSizeUpDown", size, 9, 99, false);
    auto* bold = new QCheckBox(tx(QT_TRANSLATE_NOOP("Options", "Bold")), this);
    bold->setGeometry(l.u.rect(68, 40, 30, 12));
    // The template's width is the minimum, and a longer translation widens the box so that it is
    // not cut off.
    bold->resize(std::max(bold->width(), bold->sizeHint().width()), bold->height());
    l.keep(id::kBoldCheck, bold, "boldCheck");
}

void OptionsDialog::buildColours(Layout& l) {
    l.label(QT_TRANSLATE_NOOP("Options", "色指定"), 8, 57);
    l.label(QT_TRANSLATE_NOOP("Options", "通常文字/背景"), l.across(49, 40), 57);
    l.label(QT_TRANSLATE_NOOP("Options", "超過時文字/背景"), l.across(122, 146), 57);
    l.label("(1)", 28, 66);
    l.label("(2)", 28, 80);
    l.label("(3)", 28, 94);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            // Must number the swatches as swatchSlot takes them apart: column 2, row 1 gives 7,
            // and 7 gives back column 2, row 1.
            const int index = 3 * column + row;
            // The swatch refers to this element of colors_ and paints whatever it holds, so the
            // elements must stay in place while the dialog lives.
            auto* swatch = new ColorSwatchButton(colors_[static_cast<std::size_t>(index)], this);
            swatch->setGeometry(
                l.u.rect(l.english ? kEnglishSwatchColumns[column] : kSwatchColumns[column],
                         kSwatchRows[row], l.across(37, 48), 12));
            swatch->setObjectName(QStringLiteral("swatch%1").arg(index));
            swatch->setRole(swatchRole(static_cast<std::size_t>(index)));
            // The ids run on without gaps from kFirstSwatch, which the repainting loop in
            // chooseColor relies on.
            controls_[id::kFirstSwatch + index] = swatch;
            // The index is captured by value; a reference would point to a loop variable that is
            // gone by the time of the click.
            connect(swatch, &QPushButton::clicked, this, [this, index] { chooseColor(index); });
        }
    }
}

void OptionsDialog::buildCompactWindow(Layout& l) {
    l.label(QT_TRANSLATE_NOOP("Options", "Cｻｲｽﾞ"), 8, 114);
    // English reads "Compact window" over "position", beside the choices.
    l.label(QT_TRANSLATE_NOOP("Options", "位置"), l.across(30, 8), l.across(114, 124));
    // Radio buttons with the same parent exclude each other in Qt, so these two form a pair
    // without a group object. Another radio button placed directly in the dialog would join them.
    auto* fixed = new QRadioButton(tx(QT_TRANSLATE_NOOP("Options", "指定")), this);
    fixed->setGeometry(l.u.rect(l.across(50, 70), 114, 22, 12));
    fixed->resize(std::max(fixed->width(), fixed->sizeHint().width()), fixed->height());
    l.keep(id::kFixedPositionRadio, fixed, "fixedPositionRadio");
    auto* relative = new QRadioButton(tx(QT_TRANSLATE_NOOP("Options", "現在位置")), this);
    relative->setGeometry(l.u.rect(l.across(50, 70), 128, 40, 13));
    relative->resize(std::max(relative->width(), relative->sizeHint().width()), relative->height());
    l.keep(id::kRelativePositionRadio, relative, "relativePositionRadio");
    QLineEdit* compactX =
        l.signedEdit(id::kCompactXEdit, "compactXEdit", l.u.rect(l.across(85, 108), 114, 30, 12));
    l.upDown(id::kCompactXUpDown, "compactXUpDown", compactX, -kPositionLimit, kPositionLimit,
             true);
    QLineEdit* compactY =
        l.signedEdit(id::kCompactYEdit, "compactYEdit", l.u.rect(l.across(126, 144), 114, 30, 12));
    l.upDown(id::kCompactYUpDown, "compactYUpDown", compactY, -kPositionLimit, kPositionLimit,
             true);
    // The face names the corner the next press will take, not the one taken last; pressCorner
    // swaps it.
    QPushButton* corner = l.pushButton(id::kCornerButton, "cornerButton", id::kBottomRight,
                                       l.u.rect(l.across(158, 180), 114, l.across(37, 60), 12));
    connect(corner, &QPushButton::clicked, this, &OptionsDialog::pressCorner);
    l.label(QT_TRANSLATE_NOOP("Options", "＋"), l.across(90, 168), 128);
    auto* alignment = new QComboBox(this);
    // The template's height includes the dropped list; the field is one line.
    alignment->setGeometry(l.u.x(l.across(100, 180)), l.u.y(128), l.u.x(l.across(57, 60)),
                           alignment->sizeHint().height());
    // The list is still empty here; bindCompactPosition adds its texts at each fill.
    l.keep(id::kAlignmentList, alignment, "alignmentList");
}

// What the program starts with, its tick, the spoken units and what it
// keeps at the end.
void OptionsDialog::buildStartUp(Layout& l) {
    l.label(QT_TRANSLATE_NOOP("Options", "初期設定"), 8, 146);
    l.check(id::kTopmostCheck, "topmostCheck", QT_TRANSLATE_NOOP("Options", "最前面"),
            l.across(50, 70), 146);
    l.check(id::kSoundCheck, "soundCheck", QT_TRANSLATE_NOOP("Options", "音声"), l.across(90, 118),
            146);
    l.check(id::kResidentCheck, "residentCheck", QT_TRANSLATE_NOOP("Options", "常駐"),
            l.across(126, 166), 146);

    l.label(QT_TRANSLATE_NOOP("Options", "ﾀｲﾏｰ割込"), 8, 160);
    l.label(QT_TRANSLATE_NOOP("Options", "msec毎"), l.across(80, 110), 160);
    QLineEdit* tick =
        l.edit(id::kTickEdit, "tickEdit", l.u.rect(l.across(40, 70), 160, 37, 12), 5, true);
    l.upDown(id::kTickUpDown, "tickUpDown", tick, 100, 60000, false);

    l.label(QT_TRANSLATE_NOOP("Options", "音声置換"), 8, 176);
    l.label(QT_TRANSLATE_NOOP("Options", "hour"), l.across(40, 66), 176);
    l.label(QT_TRANSLATE_NOOP("Options", "min"), l.across(96, 124), 176);
    l.label(QT_TRANSLATE_NOOP("Options", "sec"), l.across(149, 188), 176);
    const int wordWidth = l.across(34, 30);
    // The unit words are text, so the right alignment that edit() sets for numbers is replaced by
    // a left one.
    l.edit(id::kHourWordEdit, "hourWordEdit", l.u.rect(l.across(54, 90), 176, wordWidth, 12), 10,
           false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l.edit(id::kMinuteWordEdit, "minuteWordEdit", l.u.rect(l.across(108, 154), 176, wordWidth, 12),
           10, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l.edit(id::kSecondWordEdit, "secondWordEdit", l.u.rect(l.across(161, 218), 176, wordWidth, 12),
           10, false)
        ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QCheckBox* save = l.check(id::kSaveCheck, "saveSelectionCheck",
                              QT_TRANSLATE_NOOP("Options", "終了時に選択設定を保存"), 8, 192);
    QCheckBox* autoStart =
        l.check(id::kAutoCheck, "autoStartCheck", QT_TRANSLATE_NOOP("Options", "次回起動時に実行"),
                l.across(108, 126), 192);
    // The signal comes only when the tick changes, so fillOptionsDialog sets the starting state
    // itself.
    connect(save, &QCheckBox::toggled, autoStart, &QWidget::setEnabled);
    l.check(id::kResumeCheck, "resumeCheck",
            QT_TRANSLATE_NOOP("Options", "実行中のﾀｲﾏｰを次回に続ける"), 8, 206);
    l.check(id::kCloseToTrayCheck, "closeToTrayCheck",
            QT_TRANSLATE_NOOP("Options", "「×閉じる」でﾀｽｸﾄﾚｲへ常駐する"), 8, 220);
}

void OptionsDialog::buildButtons(Layout& l, int width) {
    // Not an option of the profile: the session's autostart entry is the state.
    // On the buttons' line, left of them, where nothing else lies.
    l.check(id::kLoginStartCheck, "loginStartCheck",
            QT_TRANSLATE_NOOP("Options", "ログイン時に起動する"), 8, 246);
    // Counted from the right edge so both layouts keep the same margin: OK starts at 201 - 89 =
    // 112 units in the Japanese layout and at 252 - 89 = 163 in the English one.
    QPushButton* ok = l.pushButton(id::kOk, "okButton", QT_TRANSLATE_NOOP("Options", "OK"),
                                   l.u.rect(width - 89, 244, 40, 16));
    QPushButton* cancel =
        l.pushButton(id::kCancel, "cancelButton", QT_TRANSLATE_NOOP("Options", "ｷｬﾝｾﾙ"),
                     l.u.rect(width - 45, 244, 40, 16));
    // Enter therefore leaves without storing unless another button has taken over as the default.
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { closeWith(id::kOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(id::kCancel); });
}

// Connects each control with its profile entry. Fallbacks are passed as functions because the
// window's place and the panel's size are known only when the dialog fills. The login check box is
// left out, as its state does not live in the profile.
void OptionsDialog::bindControls() {
    namespace key = options;
    const auto edit = [this](int controlId) { return control<QLineEdit>(controlId); };
    const auto check = [this](int controlId) { return control<QAbstractButton>(controlId); };
    constexpr bool kSigned = true;

    // Bound in the order the keys are written.
    bindings_.bind(edit(id::kXEdit), key::kDialogStartX, kSigned,
                   [this] { return host_.mainWindowFrame().left(); });
    bindings_.bind(edit(id::kYEdit), key::kDialogStartY, kSigned,
                   [this] { return host_.mainWindowFrame().top(); });
    // The grouped bindings are called at this point, and not collected at the end, to keep their
    // keys in their place in the written order.
    bindOpacity();
    bindings_.bind(edit(id::kFontSizeEdit), key::kFontSize, !kSigned);
    bindings_.bind(check(id::kBoldCheck), key::kFontBold);
    bindColors();
    bindCompactPosition();
    // The default puts the panel against the right edge of the primary work area: with an area
    // from 0 to 1920 and a panel 300 wide it gives 1620.
    bindings_.bind(edit(id::kCompactXEdit), key::kCompactX, kSigned, [this] {
        const QRect work = primaryWorkArea();
        return work.x() + work.width() - host_.panelDisplayInnerWidth();
    });
    bindings_.bind(edit(id::kCompactYEdit), key::kCompactY, kSigned);
    bindings_.bind(edit(id::kTickEdit), key::kTickInterval, !kSigned);
    bindings_.bind(check(id::kTopmostCheck), key::kTopmost);
    bindings_.bind(check(id::kSoundCheck), key::kSoundOn);
    bindings_.bind(check(id::kResidentCheck), key::kResident);
    // The word in the record is bound by reference: the fill shows it, and the store changes the
    // record together with the profile.
    bindings_.bind(edit(id::kHourWordEdit), key::kHourWord, options_.hourWord);
    bindings_.bind(edit(id::kMinuteWordEdit), key::kMinuteWord, options_.minuteWord);
    bindings_.bind(edit(id::kSecondWordEdit), key::kSecondWord, options_.secondWord);
    bindings_.bind(check(id::kSaveCheck), key::kSaveSelection);
    bindings_.bind(check(id::kAutoCheck), key::kAutoStart);
    bindings_.bind(check(id::kCloseToTrayCheck), key::kCloseToTray);
    bindings_.bind(check(id::kResumeCheck), key::kResume);
}

// Shown from the record; stored into the record and as one text.
void OptionsDialog::bindOpacity() {
    auto* active = control<QLineEdit>(id::kActiveAlphaEdit);
    auto* inactive = control<QLineEdit>(id::kInactiveAlphaEdit);
    // Two edits share one stored entry, so they are bound as a pair; two separate bindings would
    // each need the other's value to write it.
    bindings_.bind(
        [this, active, inactive](const SettingsStore&) {
            active->setText(QString::number(options_.activeAlpha));
            inactive->setText(QString::number(options_.inactiveAlpha));
        },
        [this, active, inactive](SettingsStore& store) {
            // Bounds the typed number, so 300 becomes 255. The record is updated first and the
            // text is formed from it, which keeps the two equal.
            options_.activeAlpha = boundInt(dialogInteger(active->text(), false), 0, 255);
            options_.inactiveAlpha = boundInt(dialogInteger(inactive->text(), false), 0, 255);
            options::kOpacity.write(store,
                                    formatAlpha(options_.activeAlpha, options_.inactiveAlpha));
        });
}

// Text colours as the last appearance pass left them, backgrounds from the store.
void OptionsDialog::bindColors() {
    bindings_.bind(
        [this](const SettingsStore& store) {
            for (std::size_t k = 0; k < colors_.size(); ++k) {
                const auto [row, overtime, text] = swatchSlot(k);
                // The record holds normal and overtime side by side for each row: swatch 7, row 1
                // overtime, reads textColors[3]. The fill sets colors_ only, and the swatches show
                // it because they refer to its elements.
                colors_[k] =
                    text ? options_.textColors[row * 2 + overtime] : swatchEntry(k).read(store);
            }
        },
        [this](SettingsStore& store) {
            // Each entry is written, changed or not, so text colours taken from the record at the
            // fill also reach the store.
            for (std::size_t k = 0; k < colors_.size(); ++k)
                swatchEntry(k).write(store, colors_[k]);
        });
}

// The fixed place (-1) or an alignment from the list; the record keeps it.
void OptionsDialog::bindCompactPosition() {
    auto* fixed = control<QAbstractButton>(id::kFixedPositionRadio);
    auto* relative = control<QAbstractButton>(id::kRelativePositionRadio);
    auto* alignment = control<QComboBox>(id::kAlignmentList);
    bindings_.bind(
        [this, fixed, relative, alignment](const SettingsStore&) {
            // Emptied first, so a second fill does not add the texts again.
            alignment->clear();
            for (const char* text : kAlignments)
                alignment->addItem(tx(text));
            if (options_.compactPosition < 0) {
                fixed->setChecked(true);
                // The list always has a selection, even while the fixed place is chosen; switching
                // to the other radio button without touching the list then stores 0.
                alignment->setCurrentIndex(0);
            } else {
                relative->setChecked(true);
                // A number beyond the list shows the last alignment, so 7 selects item 4, and
                // pressing OK then stores 4.
                alignment->setCurrentIndex(std::min(options_.compactPosition, 4));
            }
        },
        [this, fixed, alignment](SettingsStore& store) {
            // Only the fixed button is asked, since the other is its opposite. The list's choice
            // is dropped while the fixed place is ticked.
            options_.compactPosition = fixed->isChecked() ? -1 : alignment->currentIndex();
            options::kCompactPosition.write(store, options_.compactPosition);
        });
}

void OptionsDialog::fillOptionsDialog() {
    // Held until the end of the method, so it spans all the reads the bindings make.
    SettingsStore::ReadSnapshot snapshot(store_);
    bindings_.fill(store_);
    // Has to follow the fill, which is what gives the save box its tick.
    control(id::kAutoCheck)->setEnabled(control<QCheckBox>(id::kSaveCheck)->isChecked());
    // Read from the session and not from the profile, so it shows the state as it is now.
    control<QCheckBox>(id::kLoginStartCheck)->setChecked(startsAtLogin());
}

// Checks, then writes the profile, then lets the running program follow. False means nothing was
// stored and the dialog should stay open.
bool OptionsDialog::storeOptionsDialog() {
    // The unit words are the texts typed here: one the profile cannot hold
    // stops the whole store.
    for (int word : {id::kHourWordEdit, id::kMinuteWordEdit, id::kSecondWordEdit}) {
        auto* edit = control<QLineEdit>(word);
        // The check runs over all three words before the first write, so a refusal leaves both the
        // profile and the record as they were. The focus goes to the first word refused.
        if (auto refusal = store_.textRefusal(edit->text().toStdString())) {
            showMessage(this, MessageKind::Stop, QString::fromStdString(*refusal));
            edit->setFocus();
            return false;
        }
    }
    {
        // One replacement of the profile for the whole set.
        SettingsStore::WriteBatch batch(store_);
        bindings_.store(store_);
    }
    // The close box acts on the choice at once; the topmost and sound states
    // keep their next-start meaning, since their menu switches act for the run.
    options_.closeToTray = options::kCloseToTray.read(store_) || options_.startedResident;
    // A failure here shows its own message but does not stop the rest: the profile is already
    // written, and the dialog still closes.
    storeLoginStart();
    // The edit may still show a number out of range, so it goes through boundNumber as the stored
    // one did, and the running tick equals the saved one.
    host_.restartTick(
        boundNumber(control<QLineEdit>(id::kTickEdit), options::kTickInterval, false));
    host_.applyAppearance();
    host_.layoutCompactWindow();
    return true;
}

void OptionsDialog::storeLoginStart() {
    const bool wanted = control<QCheckBox>(id::kLoginStartCheck)->isChecked();
    // Compared with the state of this moment and not with that of the fill, so an entry already as
    // wanted is not touched and a mere OK cannot raise an error.
    if (wanted == startsAtLogin())
        return;
    QString error;
    if (setStartAtLogin(wanted, &error))
        return;
    // Both sentences are whole literals, so each can be translated on its own; %1 is the file and
    // %2 the reason.
    const QString text =
        wanted ? QCoreApplication::translate("Options", "%1 を作れませんでした。\n%2")
               : QCoreApplication::translate("Options", "%1 を消せませんでした。\n%2");
    // Both values are put in by one arg() call, so a percent sign and digit inside the path are
    // not taken for a placeholder.
    showMessage(this, MessageKind::Exclamation, text.arg(loginStartFile(), error));
}

void OptionsDialog::takeMainWindowPosition() {
    // Uses the same frame corner as the fallbacks of the start position, so the button gives what
    // an unset entry would show.
    const QRect frame = host_.mainWindowFrame();
    control<QLineEdit>(id::kXEdit)->setText(QString::number(frame.left()));
    control<QLineEdit>(id::kYEdit)->setText(QString::number(frame.top()));
}

void OptionsDialog::pressCorner() {
    // Goes by the screen the main window is on, which may differ from the primary one used for the
    // default position.
    const QRect area = mainWindowWorkArea(host_.mainWindowFrame());
    auto* button = control<QPushButton>(id::kCornerButton);
    QLineEdit* x = control<QLineEdit>(id::kCompactXEdit);
    QLineEdit* y = control<QLineEdit>(id::kCompactYEdit);
    // The old state decides this press, and the flag and the face are already turned for the next
    // one. Presses thus alternate between the two corners, whatever the edits hold.
    const bool bottomRight = cornerIsBottomRight_;
    cornerIsBottomRight_ = !bottomRight;
    button->setText(tx(bottomRight ? id::kTopLeft : id::kBottomRight));
    if (bottomRight) {
        // Room for a compact window three displays high.
        const QSize display = host_.rowDisplaySize();
        // On an area of 1920 by 1040 at the origin with a display of 200 by 60, x becomes 1920 -
        // 200 = 1720 and y becomes 1040 - 180 = 860.
        x->setText(QString::number(area.x() + area.width() - display.width()));
        y->setText(QString::number(area.y() + area.height() - 3 * display.height()));
    } else {
        x->setText(QString::number(area.x()));
        y->setText(QString::number(area.y()));
    }
}

void OptionsDialog::chooseColor(int index) {
    // With no table given, each chooser starts with sixteen white custom colours and forgets them
    // afterwards. The choice lands in colors_ only and reaches the store with OK.
    chooseSwatchColor(this, colors_[static_cast<std::size_t>(index)], nullptr);
    // The swatches are not told when colors_ changes, so they are asked to repaint; this runs
    // after a cancel as well, where it changes nothing.
    for (int k = id::kFirstSwatch; k <= id::kLastSwatch; ++k)
        control(k)->update();
}

void OptionsDialog::closeWith(int controlId) {
    // Only OK stores, and a refused store returns before finish(), so the dialog stays open with
    // what was typed. Any other id closes it and drops the changes.
    if (controlId == id::kOk && !storeOptionsDialog())
        return;
    finish();
}

void OptionsDialog::closeBoxAnswered(bool save) {
    // Saving from the close box follows the same rule as OK: a refused word keeps the dialog open
    // for correction.
    if (save && !storeOptionsDialog())
        return;
    finish();
}

// Blocks until the dialog closes; the store, the options and the host must live that long. The
// result is 0 however it was closed, so it does not tell whether anything was stored.
int runOptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options, OptionsHost& host) {
    OptionsDialog dialog(owner, store, options, host);
    dialog.exec();
    return 0;
}

}  // namespace tallyclock
