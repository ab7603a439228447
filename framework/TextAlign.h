#pragma once

// How a control places its text.
enum class TextAlign { Default, Left, Center, Right };
