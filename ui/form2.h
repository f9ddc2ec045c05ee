// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <QDialog>

class HideAfterFrames;
class LetterLabel;
class QPushButton;

// The complaint letter that the main window shows once its replies are used up. A dialog, as
// message windows are, which Escape puts away as OK does.
class Form2 : public QDialog
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    // Shows the letter without blocking the main window and brings it to the front, active,
    // wherever the user has put it: hidden, minimised or behind other windows.
    void showLetter();

protected:
    // Escape puts the letter away just as OK does, and no further: a dialog that is done closes,
    // and a closed window is made anew, as another window, when it is next shown.
    void reject() override;
    void hideEvent(QHideEvent *event) override;

private:
    void Command1_Click();
    // Hides the letter: at once, or where Qt's Wayland plugin needs it, once the compositor has
    // answered the letter's frames.
    void putAway();

    LetterLabel *Label1;
    LetterLabel *Label2;
    QPushButton *Command1;
    HideAfterFrames *hiding;
    // Where the letter's client area stood when it was last put away.
    QRect putAwayAt;
};
