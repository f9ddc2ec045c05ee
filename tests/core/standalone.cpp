// Builds against the core alone, with nothing but the standard library: the reply logic must
// stay free of any windowing toolkit.
#include "replysequence.h"

#include <cstdio>
#include <string_view>

int main()
{
    constexpr std::string_view expected[] = {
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
