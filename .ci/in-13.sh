# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# in_13 is read by the scripts that source this file.
# shellcheck disable=SC2034

# Pobbin for Windows is built and tested with Debian 13's Qt: here on Debian 13, and elsewhere in
# a root of it. "${in_13[@]}" COMMAND runs COMMAND there.
in_13=()
[ "$(. /etc/os-release && echo "${VERSION_ID:-}")" == 13 ] || in_13=(scripts/debian 13)
