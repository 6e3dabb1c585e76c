// The owner-drawn tab strip: a row of tabs along the top above a framed page area, in the look
// of the XP visual style. It draws into a retained image whenever its state changes and only
// shows that image when asked to paint; the host places its own page panels inside the page
// area and switches them when TabPressed is raised.
#pragma once

#include "AccessKeySet.h"
#include "cTabs.h"
#include "platform/Color.h"
#include "platform/DeviceContext.h"
#include "platform/Rect.h"

#include <QFont>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvane {

class CaptureRelease;
class PointerService;
class PropertyStore;

class xpBrennTab : public QWidget
{
    Q_OBJECT

public:
    // The pointer service answers "what is under the cursor" and "who holds the capture"; the
    // control uses the real one unless a test hands it a fake (which must outlive the control).
    explicit xpBrennTab(QWidget* parent = nullptr, PointerService* pointer = nullptr);
    ~xpBrennTab() override;

    // Properties. Every setter stores, notifies the property's name and redraws, even when the
    // value does not change (ForeColorHot waits for the next redraw).
    std::int32_t Alignment() const { return m_alignment; }
    void setAlignment(std::int32_t value);
    std::int32_t TabHeight() const { return m_tabHeight; }
    void setTabHeight(std::int32_t value);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor value);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor value);
    OleColor ForeColorActive() const { return m_foreColorActive; }
    void setForeColorActive(OleColor value);
    OleColor ForeColorHot() const { return m_foreColorHot; }
    void setForeColorHot(OleColor value);
    OleColor FrameColor() const { return m_frameColor; }
    void setFrameColor(OleColor value);
    OleColor MaskColor() const { return m_maskColor; }
    void setMaskColor(OleColor value);
    // The strip's own font, for its captions; the host's panels inside it keep theirs.
    QFont Font() const { return m_font; }
    void setFont(const QFont& value);

    // Assigning raises TabPressed with the previous assignment's value, always.
    std::int32_t SelectedTab() const { return m_selectedTab; }
    void setSelectedTab(std::int32_t value);
    std::int32_t NumberOfTabs() const { return m_numberOfTabs; }

    // Per-tab properties; index is a tab number 1..NumberOfTabs. A number without a record
    // (negative, or past every tab ever added) reads as an empty tab, and setting it only
    // redraws and notifies.
    std::int32_t TabWidth(std::int32_t index) const;
    void setTabWidth(std::int32_t index, std::int32_t value);
    QString TabCaption(std::int32_t index) const;
    void setTabCaption(std::int32_t index, const QString& value);
    TabPictureRef TabPicture(std::int32_t index) const;
    void setTabPicture(std::int32_t index, TabPictureRef value);

    // Methods.
    std::int32_t AddTab(std::int32_t iTabWidth = 60, const QString& sTabText = {},
                        TabPictureRef pTabPicture = {});
    void DeleteTab(); // removes the last tab, never the only one
    void SetTabAccessKeys();
    std::int32_t GetTabAccessKey(char16_t iKey) const; // exact match, 0 for none
    void DrawTab();
    void DrawTabTop();
    static void GetPictureSize(const Picture* pPicture, float& picX, float& picY);

    // Stored settings.
    void InitProperties();
    void ReadProperties(const PropertyStore& store);
    void WriteProperties(PropertyStore& store) const;

    // Notifications, as the Qt event handlers deliver them (tests call them directly).
    void Resize();
    void GotFocus();
    void LostFocus();
    void KeyDown(std::int16_t keyCode, std::int16_t shift);
    void AccessKeyPress(std::int16_t keyAscii);
    void handleMouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    void handleMouseMove(std::int16_t button, std::int16_t shift, float x, float y);
    void handleMouseUp(std::int16_t button, std::int16_t shift, float x, float y);

    // State that input and drawing share, readable for the host and for tests.
    std::int32_t HotTab() const { return m_hotTab; }
    bool InPageArea() const { return m_inPageArea; }
    bool HasFocus() const { return m_hasFocus; }
    const QString& AccessKeyList() const { return m_accessKeyList; }
    std::int16_t PreviousTab() const { return m_previousTab; }
    // Tab i's hit rectangle as the last draw stored it (the selected one enlarged); an empty
    // rectangle for a tab no draw has placed.
    Rect TabRect(std::int32_t index) const;
    const Rect& PageRect() const { return m_pageRect; }
    // The retained picture, as the last finished draw left it (null before the first draw), in
    // device pixels: surfaceScale() of them to a client pixel.
    QImage surface() const
    {
        paintSurfaceIfStale();
        return m_surface.bitmap ? m_surface.bitmap->pixels : QImage();
    }
    double surfaceScale() const
    {
        paintSurfaceIfStale();
        return m_surface.bitmap ? m_surface.bitmap->scale : 1.0;
    }
    // The record of tab i, kept also past the count after DeleteTab; none where there is none.
    const cTabs* tabItem(std::int32_t index) const;

signals:
    void TabPressed(std::int16_t PreviousTab);
    void MouseIn(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void MouseOut(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // The property of that name changed: a designer must store the settings again.
    void PropertyChanged(const QString& name);
    // DrawTab ran (whether or not the alignment drew anything).
    void Redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOutTabs();
    void paintSurface() const;
    void paintSurfaceIfStale() const;
    void notify(const char* name);
    template <class T> void storeNotifyRedraw(T& member, T value, const char* name)
    {
        member = value;
        notify(name);
        DrawTab();
    }
    cTabs* record(std::int32_t index);
    bool isTab(std::int32_t index) const { return index >= 1 && index <= m_numberOfTabs; }

    // Ends hot tracking as if the pointer had left: another window needs the pointer.
    void releaseCapture();

    std::unique_ptr<PointerService> m_ownPointer; // the real service, unless one was given
    PointerService* m_pointer = nullptr;
    CaptureRelease* m_captureRelease = nullptr; // a child object

    std::int32_t m_alignment = 0;
    std::int32_t m_selectedTab = 0;
    std::int32_t m_hotTab = 0;
    bool m_inPageArea = false;
    bool m_hasFocus = false;
    QString m_accessKeyList;
    std::int16_t m_previousTab = 0;
    std::int32_t m_tabHeight = 0;
    OleColor m_backColor = 0;
    OleColor m_foreColor = 0;
    OleColor m_foreColorActive = 0;
    OleColor m_foreColorHot = 0;
    OleColor m_frameColor = 0;
    OleColor m_maskColor = 0;
    std::int32_t m_numberOfTabs = 0;
    std::vector<cTabs> m_tabItems{1}; // element 0 is no tab
    std::vector<Rect> m_tabRects;     // element i is tab i's; written by drawing
    Rect m_pageRect{};

    // The window's own colours and font, which the colour and font properties set: they do
    // not pass on to the host's panels inside the strip.
    OleColor m_windowBackColor = 0; // clears the surface
    OleColor m_windowForeColor = 0; // the surface's text colour before a caption sets its own
    QFont m_font;
    AccessKeySet m_accessKeys;
    // The retained surface, with its own bitmap, and its size in client pixels; painted when
    // next looked at where a draw came while the strip was hidden.
    mutable DeviceContext m_surface;
    mutable QSize m_surfaceSize;
    mutable bool m_surfaceStale = false;
};

} // namespace morvane
