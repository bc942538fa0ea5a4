// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "number.h"

#include <QStringView>

#include <optional>

// The evaluator's value itself, for the engine's own tests and fuzz targets, which compare it
// bit for bit with the operations of number.h applied by hand. Other callers use evaluator.h.
namespace evaluator {

// The value of the expression at the first precision that gives one, or nothing when it is
// refused.
std::optional<Number> evaluateNumber(QStringView expression);

} // namespace evaluator
