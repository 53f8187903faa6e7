// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <map>

#include "dialogkit/TemplateDialog.h"
#include "options/OptionBindings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tallyclock {

struct AppOptions;
class ColorSwatchButton;
class SettingsStore;
class UpDown;

// Control ids of the options dialog "OPTDLG".
namespace optionsdlg {
inline constexpr int kOk = 11;
inline constexpr int kCancel = 12;
inline constexpr int kXEdit = 1001;
inline constexpr int kXUpDown = 1002;
inline constexpr int kYEdit = 1003;
inline constexpr int kYUpDown = 1004;
inline constexpr int kTakePosition = 1005;
inline constexpr int kActiveAlphaEdit = 1011;
inline constexpr int kInactiveAlphaEdit = 1012;
inline constexpr int kActiveAlphaUpDown = 1013;
inline constexpr int kInactiveAlphaUpDown = 1014;
inline constexpr int kFontSizeEdit = 1021;
inline constexpr int kFontSizeUpDown = 1022;
inline constexpr int kBoldCheck = 1023;
inline constexpr int kFirstSwatch = 1031;  // 1031 + 3 x column + row
inline constexpr int kLastSwatch = 1042;
inline constexpr int kFixedPositionRadio = 1101;
inline constexpr int kRelativePositionRadio = 1102;
inline constexpr int kCompactXEdit = 1111;
inline constexpr int kCompactXUpDown = 1112;
inline constexpr int kCompactYEdit = 1113;
inline constexpr int kCompactYUpDown = 1114;
inline constexpr int kCornerButton = 1115;
inline constexpr int kAlignmentList = 1116;
inline constexpr int kTopmostCheck = 1121;
inline constexpr int kSoundCheck = 1122;
inline constexpr int kResidentCheck = 1123;
inline constexpr int kSaveCheck = 1124;
inline constexpr int kAutoCheck = 1125;
inline constexpr int kCloseToTrayCheck = 1128;
inline constexpr int kResumeCheck = 1129;
inline constexpr int kLoginStartCheck = 1130;
inline constexpr int kTickEdit = 1131;
inline constexpr int kTickUpDown = 1132;
inline constexpr int kHourWordEdit = 1141;
inline constexpr int kMinuteWordEdit = 1142;
inline constexpr int kSecondWordEdit = 1143;

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("Options", "Tallyclock設定");
inline constexpr const char* kBottomRight = QT_TRANSLATE_NOOP("Options", "右下座標");
inline constexpr const char* kTopLeft = QT_TRANSLATE_NOOP("Options", "左上座標");
}  // namespace optionsdlg

// What the options dialog needs of the main window, and what it has the main
// window do once new options are stored. The main window implements it.
class OptionsHost {
  public:
    virtual ~OptionsHost() = default;

    // The main window's whole window rectangle, in screen coordinates.
    virtual QRect mainWindowFrame() const = 0;
    // The inner width (without the border) of row 0's display in the timer panel.
    virtual int panelDisplayInnerWidth() const = 0;
    // The outer size of row 0's display, in the compact window while that is
    // open, else in the timer panel.
    virtual QSize rowDisplaySize() const = 0;

    // Stop the tick timer and start it again at the new interval.
    virtual void restartTick(int intervalMs) = 0;
    // The appearance pass: colours and display font from the store, rows,
    // panel and main window laid out again.
    virtual void applyAppearance() = 0;
    // Place the compact window anew by the stored rule; nothing when it is closed.
    virtual void layoutCompactWindow() = 0;
};

// The modal dialog of the general options. Nothing is stored before "OK"
// (or "yes" to the question the close box asks).
class OptionsDialog : public TemplateDialog {
    Q_OBJECT
  public:
    using ColorTable = std::array<std::int32_t, 12>;

    OptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options, OptionsHost& host);
    ~OptionsDialog() override;

    // The controls by id (labels have none).
    QWidget* control(int id) const;
    template <typename T>
    T* control(int id) const {
        return qobject_cast<T*>(control(id));
    }
    // Entry k belongs to swatch 1031 + k: column k / 3 of the grid (normal
    // text, normal background, overtime text, overtime background), row k % 3.
    const ColorTable& dialogColors() const { return colors_; }

    // Shows the stored options and the record's values.
    void fillOptionsDialog();
    // Writes every option back, updates the record and has the host apply
    // what takes effect at once.
    // False when a text was refused: nothing is stored then.
    bool storeOptionsDialog();

  protected:
    void closeBoxAnswered(bool save) override;

  private:
    class Layout;
    void build();
    void buildPlacement(Layout& layout);
    void buildColours(Layout& layout);
    void buildCompactWindow(Layout& layout);
    void buildStartUp(Layout& layout);
    void buildButtons(Layout& layout, int width);
    void bindControls();
    void bindOpacity();
    void bindColors();
    void bindCompactPosition();
    void closeWith(int id);
    void takeMainWindowPosition();
    void pressCorner();
    void chooseColor(int index);
    void storeLoginStart();

    SettingsStore& store_;
    AppOptions& options_;
    OptionsHost& host_;
    ColorTable colors_{};
    OptionBindings bindings_;
    std::map<int, QWidget*> controls_;
    // What the corner button sets next: the bottom right, then the top left.
    bool cornerIsBottomRight_ = true;
};

// Runs the dialog modally over the main window; the result is always 0.
int runOptionsDialog(QWidget* owner, SettingsStore& store, AppOptions& options, OptionsHost& host);

}  // namespace tallyclock
