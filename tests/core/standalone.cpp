// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// Builds against the core alone, with nothing but the standard library: the reply logic must
// stay free of any windowing toolkit.
#include "expected_replies.h"
#include "replysequence.h"

#include <cstdio>
#include <string_view>

int main()
{
    const std::vector<std::string> expected = expectedReplies();
    if (expected.size() != 11) {
        std::fprintf(stderr, "expected eleven replies to check against\n");
        return 1;
    }

    ReplySequence sequence;
    sequence.Restart();
    for (std::string_view reply : expected) {
        const PressOutcome outcome = sequence.Press();
        if (outcome.ReplyText != reply || outcome.ShowLetter) {
            std::fprintf(stderr, "expected \"%.*s\"\n", int(reply.size()), reply.data());
            return 1;
        }
    }
    const PressOutcome letter = sequence.Press();
    if (!letter.ReplyText.empty() || !letter.ShowLetter) {
        std::fprintf(stderr, "expected the letter on the twelfth press\n");
        return 1;
    }
    return 0;
}
