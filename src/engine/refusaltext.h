// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "outcome.h"

#include <QString>

// Why a line has no result, as the short note under the box says it in Chinese.
namespace refusaltext {

// The reason for a refused line ("除数为0", "第 5 个字符处有误", "未知名称：房租"…); empty for a
// line that was evaluated.
QString of(const evaluator::Outcome &outcome);

} // namespace refusaltext
