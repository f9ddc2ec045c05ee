// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

#include <cstdint>
#include <string_view>

// What one press of the main button asks of the windows.
struct PressOutcome
{
    // What the reply field holds once the press is carried out; empty on a letter press.
    // Refers to a built-in text, so it stays valid for the whole run.
    std::string_view ReplyText;
    bool ShowLetter = false;
};

// Counts the presses of the main button and answers each with the next of eleven replies,
// and from the twelfth press on with the complaint letter.
class ReplySequence
{
public:
    static constexpr std::int16_t LetterPress = 12;

    void Restart();
    PressOutcome Press();

    // The number of the next press, 1 to LetterPress; it stays at LetterPress once there.
    std::int16_t PressCount() const { return m_pressCount; }

private:
    std::int16_t m_pressCount = 1;
};
