#pragma once

#include "FolderItem.h"
#include "ImplicitInstance.h"
#include "Picture.h"
#include "Window.h"

class AppleMenuItem;
class BevelButton;
class DragItem;
class ImageWell;
class MenuItem;
class PopupMenu;
class PrefsMenuItem;
class PushButton;
class QuitMenuItem;
class StaticText;
class TextField;

// The main window: a title to search cover art for, the picture to print
// with its preview, and the case format. Closing it quits the program.
class WindowMain : public Window, public ImplicitInstance<WindowMain>
{
public:
    // The picture taken last; never emptied once it holds one.
    Picture theCover;
    // The file from which AddFile last opened a picture.
    FolderItem theFile;

    // Takes the file as the new picture, or rejects it when it is not one.
    void AddFile(const FolderItem &item);
    // Shows theCover in the image well, stretched to the format's proportions.
    void ShowImage();

    // The items of the window's menu bar, looked up by name.
    MenuItem *FileMenu() const;
    QuitMenuItem *FileQuit() const;
    MenuItem *FileOpenFile() const;
    MenuItem *UntitledSeparator() const;
    MenuItem *FilePageSetup() const;
    MenuItem *FilePrint() const;
    PrefsMenuItem *FilePreferences() const;
    AppleMenuItem *FileAboutBrisko() const;
    AppleMenuItem *FileDonate() const;
    AppleMenuItem *FileCheckforUpdates() const;
    MenuItem *EditMenu() const;
    MenuItem *EditUndo() const;
    MenuItem *UntitledMenu1() const;
    MenuItem *EditCut() const;
    MenuItem *EditCopy() const;
    MenuItem *EditPaste() const;
    MenuItem *EditClear() const;
    MenuItem *UntitledMenu0() const;
    MenuItem *EditSelectAll() const;
    MenuItem *HelpMenu() const;
    MenuItem *HelpMorvetontheWeb() const;
    MenuItem *HelpSendusanEmail() const;

    TextField *EditField1 = nullptr;
    StaticText *StaticTextTitle = nullptr;
    PushButton *PushButtonFind = nullptr;
    PushButton *PushButtonPrint = nullptr;
    ImageWell *ImageWellMain = nullptr;
    StaticText *StaticTextDrop = nullptr;
    PopupMenu *PopupMenuFormat = nullptr;
    StaticText *StaticTextTitle1 = nullptr;
    BevelButton *BevelButtonSize = nullptr;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void EditField1_Open();
    void EditField1_TextChange();
    void PushButtonFind_Action();
    void PushButtonPrint_Action();
    void ImageWellMain_Open();
    void ImageWellMain_DropObject(DragItem &item, int action);
    void PopupMenuFormat_Open();
    void PopupMenuFormat_Change();
    void BevelButtonSize_Action();
    void BevelButtonSize_Open();

    void Event_Close() override;
    bool Event_KeyDown(const QString &key) override;
    void Event_Open() override;
};
