// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TimerPanel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringListModel>

#include "core/CommandIds.h"
#include "core/Commands.h"
#include "settings/AppOptions.h"
#include "settings/TimerSettingStore.h"

namespace tallyclock {

namespace {

// Template positions of row i in dialog units: x, y offset per row, width, height.
constexpr int kRowPitch = 18;
// Each part begins where the one before it ends: 0 + 50 = 50, then 50 + 62 = 112. The y values are
// 0 because toPixels() adds the row's offset.
constexpr QRect kComboUnits(0, 0, 50, 100);
constexpr QRect kDisplayUnits(50, 0, 62, 16);
constexpr QRect kButtonUnits(112, 0, 40, 16);

// Red is in the lowest byte, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
// The top byte is ignored. The unsigned cast keeps the shifts free of the sign.
QColor fromColorRef(std::int32_t ref) {
    const auto value = static_cast<std::uint32_t>(ref);
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// The row offset is added in dialog units and converted once, so rounding does not add up from row
// to row: row 2 starts at 18 * 2 = 36 units.
QRect toPixels(const DialogUnits& units, const QRect& rect, int row) {
    return QRect(units.x(rect.x()), units.y(rect.y() + kRowPitch * row), units.x(rect.width()),
                 units.y(rect.height()));
}

}  // namespace

// Builds the three rows at their template positions; applyAppearance() later gives them their
// final geometry. The options are kept by reference and read whenever colours are set, so they
// must outlive the panel.
TimerPanel::TimerPanel(const SettingsStore& store, const AppOptions& options,
                       const TimeSource& clock, QWidget* parent)
    : QWidget(parent), options_(options) {
    // Set before the units are taken, because they are derived from this font.
    setFont(dialogFont());
    const DialogUnits units = DialogUnits::of(font());
    // One model serves all three lists, so a change of names shows in each of them and an index
    // means the same name in every row.
    names_ = makeSettingNameModel(readSettingNames(store), this);
    for (int i = 0; i < command::kRowCount; ++i) {
        const auto row = static_cast<std::size_t>(i);
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("settingList%1").arg(i));
        combo->setModel(names_);
        combo->setCurrentIndex(0);
        // A list disabled while its row runs stays white.
        QPalette palette = combo->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        palette.setColor(QPalette::Disabled, QPalette::Button, Qt::white);
        combo->setPalette(palette);
        combo->setGeometry(toPixels(units, kComboUnits, i));
        combo->setAccessibleName(tr("行%1の設定").arg(i + 1));
        // activated comes only from the user's choice, so code that sets an index must emit
        // selectionChanged itself. currentIndexChanged below comes from both, which keeps the
        // description right either way.
        connect(combo, &QComboBox::activated, this, [this, i] { emit selectionChanged(i); });
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { describeRow(i); });
        combos_[row] = combo;

        auto* display = new TimeDisplay(clock, this);
        display->setObjectName(QStringLiteral("display%1").arg(i));
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setFrameStyle(QFrame::Box | QFrame::Plain);
        display->setLineWidth(1);
        display->setAutoFillBackground(true);
        // Mouse clicks over a display go to the panel.
        display->setAttribute(Qt::WA_TransparentForMouseEvents);
        display->setGeometry(toPixels(units, kDisplayUnits, i));
        displays_[row] = display;

        auto* button = new QPushButton(QCoreApplication::translate("MainWindow", "Start"), this);
        button->setObjectName(QStringLiteral("rowButton%1").arg(i));
        button->setGeometry(toPixels(units, kButtonUnits, i));
        connect(button, &QPushButton::clicked, this,
                [this, i] { emit commandRequested(commandNumber(CommandId::RowButton, i)); });
        buttons_[row] = button;
    }
    // Kept before a later layout moves the widgets, so that sizes can still be worked out from the
    // template. Row 0 stands for all rows, since they differ only in y.
    templateCombo_ = combos_[0]->geometry();
    templateButton_ = buttons_[0]->geometry();
    // The first index was set before the signals were connected, and describeRow() needs the row's
    // display and button to exist, so the first descriptions are made here.
    for (int i = 0; i < command::kRowCount; ++i)
        describeRow(i);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(names_, signal, this, &TimerPanel::followNames);
    connect(names_, &QAbstractItemModel::modelReset, this, &TimerPanel::followNames);
    // The model was filled before these connections, so the first state of the hint is set by
    // hand.
    followNames();
}

QString TimerPanel::firstSettingHint() {
    return tr("ﾀｲﾏｰ設定で時間を登録してください");
}

// Shows the hint on the first row only. One name or none gives the hint; from the second name on,
// the empty string removes it.
void TimerPanel::followNames() {
    // The list always holds "---"; a new user finds nothing else in it.
    displays_[0]->setHint(names_->rowCount() <= 1 ? firstSettingHint() : QString());
}

// Index 0 is "---" and -1 is no choice, so both give the row number alone; a real setting adds its
// name.
void TimerPanel::describeRow(int row) {
    const QComboBox* combo = combos_[static_cast<std::size_t>(row)];
    const QString description = combo->currentIndex() > 0
                                    ? tr("行%1 %2").arg(row + 1).arg(combo->currentText())
                                    : tr("行%1").arg(row + 1);
    displays_[static_cast<std::size_t>(row)]->setAccessibleDescription(description);
    buttons_[static_cast<std::size_t>(row)]->setAccessibleDescription(description);
}

// Does nothing when the row already has the colours for this kind of time. coloured_ is needed
// beside shownOvertime_, which alone cannot tell a row never coloured from one showing that kind.
void TimerPanel::setDisplayColours(int row, bool overtime) {
    const auto r = static_cast<std::size_t>(row);
    if (coloured_[r] && shownOvertime_[r] == overtime)
        return;
    // The order in which applyAppearance() fills the colours: row 1 in overtime takes slot 1 * 2 +
    // 1 = 3.
    const int slot = row * 2 + (overtime ? 1 : 0);
    QLabel* label = displays_[r];
    QPalette palette = label->palette();
    const QColor text = fromColorRef(options_.textColors[static_cast<std::size_t>(slot)]);
    const QColor back = fromColorRef(options_.backColors[static_cast<std::size_t>(slot)]);
    // All three groups are set, so the colours stay the same when the window loses the focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Window, back);
    }
    label->setPalette(palette);
    shownOvertime_[r] = overtime;
    coloured_[r] = true;
}

// Needed after the options' colours change: the kind of time is still the same, so
// setDisplayColours() would return early unless coloured_ is cleared first. Each row keeps its
// normal or overtime state.
void TimerPanel::refreshDisplayColours() {
    for (int i = 0; i < command::kRowCount; ++i) {
        coloured_[static_cast<std::size_t>(i)] = false;
        setDisplayColours(i, shownOvertime_[static_cast<std::size_t>(i)]);
    }
}

// Takes a position in the panel's coordinates, the ones geometry() uses for the panel's own
// children. Gives -1 when no display is there.
int TimerPanel::displayAt(const QPoint& pos) const {
    for (int i = 0; i < command::kRowCount; ++i) {
        const QLabel* display = displays_[static_cast<std::size_t>(i)];
        // A display lent to another window is not under the panel's cursor.
        if (display->parentWidget() == this && display->isVisible() &&
            display->geometry().contains(pos))
            return i;
    }
    return -1;
}

// Sees clicks on the displays because they let the mouse through. The row is found from the panel
// position, while the menu is asked for at the global one.
void TimerPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const int row = displayAt(event->position().toPoint());
        if (row >= 0) {
            emit rowMenuRequested(row, event->globalPosition().toPoint());
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// A left double-click on a display asks for the compact window. Others go to QWidget, whose
// default treats them as a press, so a right double-click reaches mousePressEvent() and can ask
// for the row menu again.
void TimerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && displayAt(event->position().toPoint()) >= 0) {
        emit commandRequested(commandNumber(CommandId::CompactWindow));
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace tallyclock
