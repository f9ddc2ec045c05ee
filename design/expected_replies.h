// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// The replies the button should give, in order, read from design/replies.txt: the one list that
// every test and benchmark holds the program against, kept apart from the program's own.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::vector<std::string> expectedReplies()
{
    std::vector<std::string> replies;
    std::ifstream file(POBBIN_EXPECTED_REPLIES);
    if (!file)
        throw std::runtime_error("cannot read " POBBIN_EXPECTED_REPLIES);
    for (std::string line; std::getline(file, line);)
        replies.push_back(line);
    return replies;
}
