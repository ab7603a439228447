#pragma once

#include <memory>

class FolderItem;
class Graphics;
class QIcon;

// The icon the desktop shows for a file.
class IconMBS
{
public:
    IconMBS();
    explicit IconMBS(const FolderItem &file);
    ~IconMBS();

    void Constructor(const FolderItem &file);
    // Whether an icon was obtained.
    bool Valid() const;
    // Fills the rectangle with the icon; draws nothing when there is none.
    void DrawIcon(Graphics &g, int x, int y, int width, int height) const;

private:
    std::unique_ptr<QIcon> icon_;
};
