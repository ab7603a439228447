/*
 * Checks a window's title and size, then each control's name, index and bounds, in order against
 * the expected places.
 */
#include "LayoutCheck.h"

#include "Control.h"
#include "Window.h"

#include <gtest/gtest.h>

void ExpectLayout(const Window &window, const QString &title, QSize size,
                  const std::vector<ControlPlace> &places)
{
    EXPECT_EQ(window.Title(), title);
    EXPECT_EQ(QSize(window.Width(), window.Height()), size);
    // The count mismatch stops the check here, so the indexing below stays in range.
    ASSERT_EQ(window.Controls().size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        const Control *c = window.Controls()[i];
        const ControlPlace &place = places[i];
        EXPECT_EQ(c->Name(), place.name);
        // The control name goes into each failure message, so a wrong index or bound says which
        // control it is.
        EXPECT_EQ(c->Index(), place.index) << place.name.toStdString();
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), place.bounds)
            << place.name.toStdString();
    }
}
