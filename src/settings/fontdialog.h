// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fontchooser.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;

// A small font dialog that, unlike Qt's, also offers the text colour: a face list (any name may
// be typed), a size box and a colour button opening the colour dialog. A primed size or colour
// the program cannot use shows as the designed size and black.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(const FontChoice &primed, QWidget *parent = nullptr);

    FontChoice choice() const;

private:
    void chooseColour();
    void showColour();

    QComboBox *m_faceList = nullptr;
    QSpinBox *m_sizeBox = nullptr;
    QPushButton *m_colourButton = nullptr;
    QColor m_colour;
};

// The real chooser: the dialog above, modal to the parent window.
class FontDialogChooser final : public FontChooser
{
public:
    std::optional<FontChoice> choose(QWidget *parent, const FontChoice &primed) override;
};
