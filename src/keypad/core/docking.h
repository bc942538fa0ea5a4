#pragma once

// Docking arithmetic of the keypad window against the main window's right edge.
namespace docking {}
