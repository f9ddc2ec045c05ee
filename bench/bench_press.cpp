// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// What one press costs the reply logic alone.
#include "replysequence.h"

#include <benchmark/benchmark.h>

namespace {

// The eleven replies and the first letter press, from a fresh sequence each time.
void BM_PressThroughTheReplies(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        ReplySequence replies;
        for (int press = 0; press < ReplySequence::LetterPress; ++press)
            benchmark::DoNotOptimize(replies.Press());
    }
    state.SetItemsProcessed(state.iterations() * ReplySequence::LetterPress);
}
BENCHMARK(BM_PressThroughTheReplies);

void BM_LetterPress(benchmark::State &state)
{
    ReplySequence replies;
    for (int press = 1; press < ReplySequence::LetterPress; ++press)
        replies.Press();
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(replies.Press());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LetterPress);

} // namespace

BENCHMARK_MAIN();
