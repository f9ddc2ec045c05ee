// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// What one press costs through the main window, in process: the click as the window system hands
// it to Qt, the reply or the letter, and the repaint that follows. Run with
// QT_QPA_PLATFORM=offscreen, or on a desktop.
#include "form1.h"
#include "quietaboutraise.h"
#include "replysequence.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class Pressing
{
public:
    explicit Pressing(int pressesBefore)
        : form(std::make_unique<Form1>())
        , button(form->findChild<QPushButton *>(QStringLiteral("Command1")))
    {
        form->show();
        QCoreApplication::processEvents();
        press(pressesBefore);
    }

    void press(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private:
    std::unique_ptr<Form1> form;
    QPushButton *button;
};

constexpr int replyPresses = ReplySequence::LetterPress - 1;

void BM_ReplyClick(benchmark::State &state)
{
    auto pressing = std::make_unique<Pressing>(0);
    int done = 0;
    for ([[maybe_unused]] auto _ : state) {
        if (done == replyPresses) {
            state.PauseTiming();
            pressing = std::make_unique<Pressing>(0);
            done = 0;
            state.ResumeTiming();
        }
        pressing->press();
        ++done;
    }
}
BENCHMARK(BM_ReplyClick);

// The twelfth press makes the letter window and shows it.
void BM_FirstLetterClick(benchmark::State &state)
{
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto pressing = std::make_unique<Pressing>(replyPresses);
        state.ResumeTiming();
        pressing->press();
        state.PauseTiming();
        pressing.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLetterClick)->Unit(benchmark::kMicrosecond);

// Every press after it, with the letter already up.
void BM_LetterClick(benchmark::State &state)
{
    Pressing pressing(ReplySequence::LetterPress);
    for ([[maybe_unused]] auto _ : state)
        pressing.press();
}
BENCHMARK(BM_LetterClick);

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QuietAboutRaise quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
