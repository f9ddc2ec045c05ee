// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#pragma once

// Tells Qt, and through it the desktop and its screen readers, what program this is: called once
// the application is made, before any widget.
void setUpApplication();
