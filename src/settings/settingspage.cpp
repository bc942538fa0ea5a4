#include "settingspage.h"

#include "appstate.h"
#include "controls.h"
#include "fontdialog.h"
#include "mainwindow.h"
#include "settingsstore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace controls;

namespace {

// Keeps the window's font chooser alive as long as the window, so it can be replaced.
class FontChooserHolder : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::unique_ptr<FontChooser> chooser = std::make_unique<FontDialogChooser>();
};

FontChooserHolder *fontChooserHolder(MainWindow &window)
{
    return window.findChild<FontChooserHolder *>(QString(), Qt::FindDirectChildrenOnly);
}

void onDecimalPlacesSelected(const MainWindow &window, AppState &state)
{
    state.decimalPlaces = window.chosenDecimalPlaces();
}

void onAlwaysOnTopClicked(MainWindow &window)
{
    setAlwaysOnTop(&window, getChecked(window.alwaysOnTopBox()));
    setFocus(window.expressionBox());
}

// The two auto-copy boxes exclude each other; ticking either copies the last result alone.
void onAutoCopyClicked(QCheckBox *clicked, QCheckBox *other, const AppState &state)
{
    if (!getChecked(clicked))
        return;
    setChecked(other, false);
    QGuiApplication::clipboard()->setText(state.lastResult);
}

void onAutoClearClicked(MainWindow &window, AppState &state)
{
    state.autoClear = getChecked(window.autoClearBox()) ? 1 : 0;
    setFocus(window.expressionBox());
}

// The dialog is primed from the settings file, not from the box; Cancel changes nothing.
void chooseHistoryFont(MainWindow &window, const AppState &state, FontChooser &chooser)
{
    const std::optional<FontChoice> choice =
        chooser.choose(&window, readFontItems(state.settingsFile));
    if (!choice)
        return;
    QPlainTextEdit *box = window.historyBox();
    setFontSize(box, choice->size);
    setFontFace(box, choice->face);
    setTextColour(box, choice->colour);
    writeFontItems(window, state.settingsFile);
}

// The skin is attached at the next start; its items are written at once all the same.
void onSkinSelected(const MainWindow &window, const AppState &state)
{
    writeSkinItems(state.settingsFile, getListIndex(window.skinList()));
}

} // namespace

void connectSettingsPage(MainWindow &window, AppState &state)
{
    auto *holder = new FontChooserHolder(&window);
    QObject::connect(window.decimalPlacesList(), &QComboBox::activated, &window,
                     [&window, &state] { onDecimalPlacesSelected(window, state); });
    QObject::connect(window.alwaysOnTopBox(), &QCheckBox::clicked, &window,
                     [&window] { onAlwaysOnTopClicked(window); });
    QObject::connect(window.copyResultBox(), &QCheckBox::clicked, &window, [&window, &state] {
        onAutoCopyClicked(window.copyResultBox(), window.copyFormulaBox(), state);
    });
    QObject::connect(window.copyFormulaBox(), &QCheckBox::clicked, &window, [&window, &state] {
        onAutoCopyClicked(window.copyFormulaBox(), window.copyResultBox(), state);
    });
    QObject::connect(window.autoClearBox(), &QCheckBox::clicked, &window,
                     [&window, &state] { onAutoClearClicked(window, state); });
    QObject::connect(
        window.fontButton(), &QPushButton::clicked, &window,
        [&window, &state, holder] { chooseHistoryFont(window, state, *holder->chooser); });
    QObject::connect(window.skinList(), &QComboBox::activated, &window,
                     [&window, &state] { onSkinSelected(window, state); });
    QObject::connect(window.saveSettingsButton(), &QPushButton::clicked, &window,
                     [&window, &state] { saveSettings(window, state); });
}

void setFontChooser(MainWindow &window, std::unique_ptr<FontChooser> chooser)
{
    FontChooserHolder *holder = fontChooserHolder(window);
    if (!holder)
        return;
    holder->chooser = chooser ? std::move(chooser) : std::make_unique<FontDialogChooser>();
}

#include "settingspage.moc"
