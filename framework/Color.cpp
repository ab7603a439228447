/*
 * Each component is clamped, so 300 becomes 255.
 */
#include "Color.h"

#include <algorithm>

Color::Color(int red, int green, int blue)
    : red_(std::clamp(red, 0, 255)), green_(std::clamp(green, 0, 255)), blue_(std::clamp(blue, 0, 255))
{
}
