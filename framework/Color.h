#pragma once

// A colour of red, green and blue from 0 to 255; black by default.
class Color
{
public:
    Color() = default;
    // Components outside 0 to 255 are clamped.
    Color(int red, int green, int blue);

    int Red() const { return red_; }
    int Green() const { return green_; }
    int Blue() const { return blue_; }
    bool operator==(const Color &other) const = default;

private:
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
};
