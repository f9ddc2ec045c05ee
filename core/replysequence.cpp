// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "replysequence.h"

#include <array>

namespace {

constexpr std::array<std::string_view, ReplySequence::LetterPress - 1> replies = {
    "Thanks!",
    "hello",
    "ok you need to stop that now",
    "can't you hear me you idiot?",
    "somebody stop this guy!!!",
    "are you deaf",
    "I said please, what is wrong with you",
    "ok I heard you",
    "Don't you understand stop fool",
    "OK i give up",
    "THIS IS THE LAST WARNING STOP",
};

} // namespace

void ReplySequence::Restart()
{
    m_pressCount = 1;
}

PressOutcome ReplySequence::Press()
{
    PressOutcome outcome;
    if (m_pressCount < LetterPress) {
        outcome.ReplyText = replies[static_cast<std::size_t>(m_pressCount - 1)];
        ++m_pressCount;
    } else {
        // Letter presses do not count: the sequence stays at its end.
        outcome.ShowLetter = true;
    }
    return outcome;
}
