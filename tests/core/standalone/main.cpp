// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// The core on its own, built by a project with nothing but the compiler and the standard library
// (CMakeLists.txt beside this), still gives the replies in order and then the letter.
#include "expected_replies.h"
#include "replysequence.h"

#include <cstdio>
#include <string_view>

int main()
{
    ReplySequence sequence;
    sequence.Restart();
    for (std::string_view reply : expectedReplies()) {
        const PressOutcome outcome = sequence.Press();
        if (outcome.ReplyText != reply || outcome.ShowLetter) {
            std::fprintf(stderr, "expected \"%.*s\"\n", int(reply.size()), reply.data());
            return 1;
        }
    }
    const PressOutcome letter = sequence.Press();
    if (!letter.ReplyText.empty() || !letter.ShowLetter) {
        std::fprintf(stderr, "expected the letter after the last reply\n");
        return 1;
    }
    return 0;
}
