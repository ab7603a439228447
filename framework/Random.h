#pragma once

// Random whole numbers.
class Random
{
public:
    // A number from low to high, both included (the two are taken in either order).
    int InRange(int low, int high) const;
};
