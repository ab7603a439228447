#include "BevelButton.h"
#include "WindowMain.h"
#include "XDriver.h"
#include "XProgram.h"

#include <map>
#include <QWidget>

namespace {

using Captions = XProgram;

// The most frequent colour of the picture: the background.
QRgb background(const QImage &image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })
        ->first;
}

// The pixel that stands out most from the background: the core of the text.
QRgb strongest(const QImage &image, QRgb back)
{
    QRgb best = back;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (XDriver::Contrast(image.pixel(x, y), back) > XDriver::Contrast(best, back))
                best = image.pixel(x, y);
    return best;
}

TEST_F(Captions, TheDisabledSizeButtonShowsAReadableSize)
{
    WindowMain *w = WindowMain::Existing();
    QWidget *button = w->BevelButtonSize->Widget();
    ASSERT_FALSE(w->BevelButtonSize->Enabled());
    ASSERT_EQ(w->BevelButtonSize->Caption(), "272 x 182 mm");
    // Inside the button's frame: only the caption and the face.
    const QRect face = QRect(button->mapTo(w->Widget(), QPoint(0, 0)), button->size()).adjusted(3, 3, -3, -3);
    const QImage shown = XDriver::Grab(w->Widget(), face);
    const QRgb back = background(shown);
    const QRgb text = strongest(shown, back);
    EXPECT_GE(XDriver::Contrast(text, back), 4.5) << "text " << qGray(text) << " on " << qGray(back);
}

} // namespace
