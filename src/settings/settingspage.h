#pragma once

#include <memory>

class FontChooser;
class MainWindow;
struct AppState;

// Connects the handlers of the settings page's controls. The font button opens the program's
// font dialog.
void connectSettingsPage(MainWindow &window, AppState &state);

// Puts another chooser in place of the font dialog of a connected settings page (tests answer
// it without a modal loop); nullptr brings the dialog back.
void setFontChooser(MainWindow &window, std::unique_ptr<FontChooser> chooser);
