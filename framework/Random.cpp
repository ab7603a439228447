#include "Random.h"

#include <QRandomGenerator>
#include <utility>

int Random::InRange(int low, int high) const
{
    if (low > high)
        std::swap(low, high);
    // 64 bits, so that high + 1 cannot overflow.
    return static_cast<int>(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
}
